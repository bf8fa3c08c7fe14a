// SPDX-License-Identifier: MIT
// Nothing the user removed stays published: the next run removes every picture, original and
// page of a photo that is gone, and the folders that leaves empty, and nothing it did not make.
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/FolderHandle.h"
#include "gallery/run/CreateGallery.h"
#include "thumbnails/ThumbnailIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// One change between two runs into the same site, with what must be gone and what must remain
// after the second run.
struct RemovalCase {
    const char* Name;
    // Called after the first run; it may alter the photos, the site or the options of the second
    // run.
    std::function<void(ScratchDir& tree, GalleryOptions& options)> Change;
    std::vector<std::string> Gone; ///< below the site
    // Unlike Gone, these paths start at the scratch folder, so they can also name photos and files
    // outside the site.
    std::vector<std::string> Kept; ///< below the scratch folder
};

// Turns on every kind of output the cases look at, so one photo leaves files in thumbs, thumbs2x,
// large, originals and view, and its folder leaves an album.
class SiteRemovalTest : public testing::TestWithParam<RemovalCase> {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        // Lies beside the image folder, so e.png is never a photo of the site; the cases use it as
        // the target of links.
        tree.makeDir("outside");
        for (const char* photo : { "pics/a.jpg", "pics/b.png", "pics/sub/c.jpg", "pics/sub/d.png", "outside/e.png" })
            test::writeTestImage(tree.path(photo), 40, 30);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Thumbnails.Size = 20;
        options.Thumbnails.LargeSize = 32;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.Albums = true;
        options.Web.HighDensity = true;
        options.Web.Originals = true;
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_P(SiteRemovalTest, TheNextRunLeavesNothingOfIt)
{
    createGallery(options);
    GetParam().Change(tree, options);
    createGallery(options);
    // symlink_status looks at the entry itself, so a leftover link counts as present even if its
    // target is gone.
    for (const std::string& gone : GetParam().Gone)
        EXPECT_FALSE(fs::exists(fs::symlink_status(tree.path("site/" + gone)))) << gone;
    for (const std::string& kept : GetParam().Kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree.path(kept)))) << kept;
    // No index lists what is gone.
    for (const char* folder : { "thumbs", "thumbs2x", "large", "originals" }) {
        // A folder that was removed altogether, as originals is when no longer published, has no
        // index left to read.
        if (!fs::exists(tree.path(std::string("site/") + folder)))
            continue;
        const ThumbnailIndex index
            = ThumbnailIndex::load(FolderHandle::open(tree.path(std::string("site/") + folder), false));
        for (const std::string& gone : GetParam().Gone) {
            // The index names pictures relative to its own folder: "thumbs/sub/c.jpg" becomes
            // "sub/c.jpg". A name without a slash stays whole, because npos + 1 is 0.
            const std::string below = gone.substr(gone.find('/') + 1);
            EXPECT_FALSE(gone.starts_with(folder) && index.lists(below)) << gone;
        }
    }
}

// In AFolderDeleted the folder "albums" must go as well, since "sub" was the only album in it.
const RemovalCase RemovalCases[] = {
    { "APhotoDeleted", [](ScratchDir& tree, GalleryOptions&) { fs::remove(tree.path("pics/b.png")); },
        { "thumbs/b.png", "thumbs2x/b.png", "large/b.png", "originals/b.png", "view/b.png.html" },
        { "site/thumbs/a.jpg", "site/thumbs2x/a.jpg", "site/large/a.jpg", "site/originals/a.jpg",
            "site/view/a.jpg.html", "pics/a.jpg" } },
    { "AFolderDeleted", [](ScratchDir& tree, GalleryOptions&) { fs::remove_all(tree.path("pics/sub")); },
        { "thumbs/sub", "thumbs2x/sub", "large/sub", "originals/sub", "view/sub", "albums/sub", "albums" },
        { "site/thumbs/b.png", "site/originals/b.png" } },
    { "OriginalsNoLongerPublished", [](ScratchDir&, GalleryOptions& options) { options.Web.Originals = false; },
        { "originals" }, { "site/large/a.jpg", "pics/a.jpg", "pics/sub/c.jpg" } },
    { "APhotoDeletedWhileASizeIsNotMade",
        [](ScratchDir& tree, GalleryOptions& options) {
            // The second run makes no thumbs2x pictures, yet it must still remove that of the
            // deleted photo there and leave that of c.jpg, whose photo still exists.
            options.Web.HighDensity = false;
            fs::remove(tree.path("pics/sub/d.png"));
        },
        { "thumbs2x/sub/d.png", "thumbs/sub/d.png", "originals/sub/d.png" }, { "site/thumbs2x/sub/c.jpg" } },
    { "APhotoNowLinkingOutside",
        [](ScratchDir& tree, GalleryOptions&) {
            // The name b.png still exists among the photos but now leads out of the image folder,
            // so its pictures must go as if it had been deleted, while the file it points to
            // stays.
            fs::remove(tree.path("pics/b.png"));
            tree.makeSymlink(tree.path("outside/e.png"), "pics/b.png");
        },
        { "thumbs/b.png", "thumbs2x/b.png", "large/b.png", "originals/b.png" }, { "outside/e.png" } },
    { "APictureThatBecameALink",
        [](ScratchDir& tree, GalleryOptions&) {
            fs::remove(tree.path("pics/b.png"));
            // The picture has to make way before a link can take its name. The second run then
            // finds a link where it had made a file, and must remove neither the link nor its
            // target.
            fs::remove(tree.path("site/large/b.png"));
            tree.makeSymlink(tree.path("outside/e.png"), "site/large/b.png");
        },
        { "thumbs/b.png", "originals/b.png" }, { "site/large/b.png", "outside/e.png" } },
    { "AFileTheSiteDidNotMake",
        [](ScratchDir& tree, GalleryOptions&) {
            fs::remove_all(tree.path("pics/sub"));
            // This file keeps thumbs/sub in existence although its pictures go, whereas large/sub,
            // which holds nothing foreign, is removed with its content.
            tree.writeFile("site/thumbs/sub/notes.txt", "mine");
        },
        { "thumbs/sub/c.jpg", "large/sub" }, { "site/thumbs/sub/notes.txt" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, SiteRemovalTest, testing::ValuesIn(RemovalCases),
    [](const testing::TestParamInfo<RemovalCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace lumigal
