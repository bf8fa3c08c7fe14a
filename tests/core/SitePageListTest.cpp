// SPDX-License-Identifier: MIT
// A site run removes the pages of the run before that it no longer writes, and nothing else.
#include "gallery/SitePageList.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Runs createGallery twice or more on one scratch site, deleting photos between runs, and checks
// which pages the later run took away. The fixture gives one photo at the top and two in the sub
// folder, so an album can shrink first and then vanish. State passes from run to run on disk, in
// the site folder and its .lumigal-pages list, so each test needs a first run before it changes
// anything.
class SitePageListTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        for (const char* photo : { "pics/a.jpg", "pics/sub/b.jpg", "pics/sub/c.jpg" })
            test::writeTestImage(tree.path(photo), 40, 30);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Thumbnails.Size = 20;
        options.Thumbnails.LargeSize = 0;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.Albums = true;
    }

    // Looks at the entry itself without following a link, so a dangling link still counts as
    // present.
    bool has(const std::string& relative) { return fs::exists(fs::symlink_status(tree.path("site/" + relative))); }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SitePageListTest, PagesOfPhotosAndAlbumsThatAreGoneGoWithThem)
{
    createGallery(options);
    // Written after the first run, so neither file is among the pages that run made, though one
    // sits right beside them.
    tree.writeFile("site/notes.html", "mine");
    tree.writeFile("site/view/sub/mine.html", "mine too");
    ASSERT_TRUE(has("view/sub/b.jpg.html"));

    fs::remove(tree.path("pics/sub/b.jpg"));
    createGallery(options);
    EXPECT_FALSE(has("view/sub/b.jpg.html"));
    EXPECT_TRUE(has("view/sub/c.jpg.html"));
    EXPECT_TRUE(has("albums/sub/index.html"));

    fs::remove(tree.path("pics/sub/c.jpg"));
    createGallery(options);
    EXPECT_FALSE(has("albums/sub")) << "an album that is gone leaves no empty folder";
    EXPECT_FALSE(has("view/sub/c.jpg.html"));
    // What the run did not make stays, and so does the folder that holds it.
    EXPECT_EQ(tree.read("site/notes.html"), "mine");
    EXPECT_EQ(tree.read("site/view/sub/mine.html"), "mine too");
    EXPECT_TRUE(has("index.html"));
    EXPECT_TRUE(has("view/a.jpg.html"));
}

TEST_F(SitePageListTest, AnAlbumOfFewerPagesDropsTheRest)
{
    options.UseAmount = true;
    // One photo a page: b.jpg and c.jpg fill index.html and index_1.html, and with c.jpg gone only
    // index.html is needed.
    options.Amount = 1;
    createGallery(options);
    ASSERT_TRUE(has("albums/sub/index_1.html"));
    fs::remove(tree.path("pics/sub/c.jpg"));
    createGallery(options);
    EXPECT_TRUE(has("albums/sub/index.html"));
    EXPECT_FALSE(has("albums/sub/index_1.html"));
}

TEST_F(SitePageListTest, OnlyPlainPagesInsideTheSiteAreEverRemoved)
{
    createGallery(options);
    tree.writeFile("outside.html", "not the site's");
    // A page of the list that became a link, and names planted in the list that lead outside.
    fs::remove(tree.path("site/view/a.jpg.html"));
    fs::create_symlink(tree.path("outside.html"), tree.path("site/view/a.jpg.html"));
    std::string list = tree.read("site/.lumigal-pages");
    // Names in the list end in a NUL, which must be added as a char: as a string literal it would
    // add nothing. Both names reach the same outside file, one by climbing out of the site, the
    // other by its full path.
    list += std::string("../outside.html") + '\0' + tree.path("outside.html") + '\0';
    tree.writeFile("site/.lumigal-pages", list);
    // Without its photo the page is no longer written, which makes the link now under its name a
    // candidate for removal.
    fs::remove(tree.path("pics/a.jpg"));
    createGallery(options);
    EXPECT_TRUE(fs::is_symlink(tree.path("site/view/a.jpg.html")));
    EXPECT_EQ(tree.read("outside.html"), "not the site's");
    // The link stays on disk, yet the new list drops its name.
    EXPECT_EQ(tree.read("site/.lumigal-pages").find("a.jpg"), std::string::npos);
}

} // namespace
} // namespace lumigal
