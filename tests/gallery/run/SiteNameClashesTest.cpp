// SPDX-License-Identifier: MIT
// A page or a picture that would lie where the site needs a folder stops the run before it
// replaces anything, naming what clashes.
#include "gallery/run/SiteNameClashes.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Every entry below folder with its inode and modification time: a page written again shows.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info { };
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        entries[entry.path().string()] = std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "."
            + std::to_string(info.st_mtim.tv_nsec);
    }
    return entries;
}

struct ClashCase {
    const char* Name;
    std::vector<std::string> Photos; ///< the site is made of these first
    std::string Added; ///< then this photo is added, in a folder that clashes
    std::string Clashing; ///< what the message names beside the folder
    bool OnePhotoAPage = false;
};

class SiteNameClashesTest : public testing::TestWithParam<ClashCase> { };

TEST_P(SiteNameClashesTest, StopsTheRunBeforeAnythingIsReplaced)
{
    ScratchDir tree;
    for (const std::string& photo : GetParam().Photos) {
        tree.makeDir(fs::path("pics/" + photo).parent_path().string());
        test::writeTestImage(tree.path("pics/" + photo), 40, 30);
    }
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.IncludeSubDirs = true;
    options.Thumbnails.Size = 20;
    options.Thumbnails.LargeSize = 0;
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    options.Web.Albums = true;
    options.UseAmount = GetParam().OnePhotoAPage;
    options.Amount = 1;
    createGallery(options);
    const auto before = snapshot(tree.path("site"));

    tree.makeDir(fs::path("pics/" + GetParam().Added).parent_path().string());
    test::writeTestImage(tree.path("pics/" + GetParam().Added), 40, 30);
    try {
        createGallery(options);
        ADD_FAILURE() << "the run went on";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().Clashing), std::string::npos) << message;
        EXPECT_NE(message.find(fs::path(tree.path("pics/" + GetParam().Added)).parent_path().string() + "\""),
            std::string::npos)
            << message;
    }
    EXPECT_EQ(snapshot(tree.path("site")), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteNameClashesTest,
    testing::Values(ClashCase { "APhotoBesideAFolderNamedAsItsPage", { "x.jpg" }, "x.jpg.html/y.jpg", "x.jpg\"" },
        ClashCase { "AFolderNamedAsThePageOfItsAlbum", { "sub/a.jpg" }, "sub/index.html/b.jpg", "sub\"" },
        ClashCase { "AFolderNamedAsALaterPageOfItsAlbum", { "sub/a.jpg", "sub/b.jpg" }, "sub/index_1.html/c.jpg",
            "sub\"", true },
        ClashCase { "AFolderNamedAsThePicturesOfAPhoto", { "x.gif" }, "x.gif.png/y.jpg", "x.gif\"" }),
    [](const testing::TestParamInfo<ClashCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace lumigal
