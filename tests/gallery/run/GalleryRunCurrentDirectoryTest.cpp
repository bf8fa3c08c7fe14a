// SPDX-License-Identifier: MIT
// A run takes its image folder from the options and never uses or changes the process's
// current directory: relative names land in the image folder whatever the current directory
// is, and nothing is written there.
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// Runs createGallery while the process stands in a folder unrelated to the images, then checks
// where the files landed and which page names came back. SetUp builds two images and changes into
// an empty folder; the parameterized test lets a case's Choose complete the options, runs once and
// compares the result with the case's Pages and Written. The closing test shares the fixture but
// is a plain TEST_F, so it has no parameter and must not call GetParam.
struct DirectoryCase {
    const char* Name;
    void (*Choose)(GalleryOptions& options); ///< the options of the run, beyond the image folder
    std::vector<std::string> Pages; ///< as the run names them; "@" stands for the image folder
    std::vector<std::string> Written; ///< regular files that must be there, below the scratch root
};

class GalleryRunCurrentDirectoryTest : public testing::TestWithParam<DirectoryCase> {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        test::writeTestImage(tree.path("pics/a.jpg"), 40, 20);
        test::writeTestImage(tree.path("pics/sub/c.png"), 10, 30);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        // An empty folder beside pics: a file put under the current directory by mistake would
        // show in its listing, which the tests expect to stay empty.
        ASSERT_EQ(::chdir(tree.makeDir("elsewhere").c_str()), 0);
    }

    ScratchDir tree; // restores the current directory when it goes
    GalleryOptions options;
};

TEST_P(GalleryRunCurrentDirectoryTest, WritesRelativeNamesInTheImageFolderAndNothingInTheCurrentOne)
{
    const DirectoryCase& c = GetParam();
    c.Choose(options);
    const std::string before = paths::currentDirectory();
    ASSERT_EQ(before, tree.path("elsewhere"));

    const GalleryResult result = createGallery(options);

    EXPECT_EQ(paths::currentDirectory(), before);
    EXPECT_TRUE(tree.list("elsewhere").empty());
    EXPECT_EQ(result.Outcome, GalleryOutcome::PagesWritten);
    std::vector<std::string> pages;
    // Turns "@/site/index.html" into the absolute path of pics followed by "/site/index.html"; a
    // name without the mark, such as "images.html", is expected back in its relative form.
    for (const std::string& page : c.Pages)
        pages.push_back(page.starts_with("@") ? tree.path("pics") + page.substr(1) : page);
    EXPECT_EQ(result.Pages, pages);
    for (const std::string& file : c.Written)
        EXPECT_TRUE(std::filesystem::is_regular_file(tree.path(file))) << file;
}

INSTANTIATE_TEST_SUITE_P(Runs, GalleryRunCurrentDirectoryTest,
    testing::Values(DirectoryCase { "AClassicChainOfPages",
                        [](GalleryOptions& options) {
                            options.OutputFile = "images.html";
                            // One image a page: the two images of SetUp make two pages, the second
                            // with _1 before its extension.
                            options.UseAmount = true;
                            options.Amount = 1;
                        },
                        { "images.html", "images_1.html" }, { "pics/images.html", "pics/images_1.html" } },
        DirectoryCase { "AModernPageWithThumbnailsInAFolderOfItsOwn",
            [](GalleryOptions& options) {
                options.Style = ModernStyle;
                // The folder web does not exist yet; the run has to make it inside pics, with the
                // thumbnails beside the page and sub kept below them.
                options.OutputFile = "web/index.html";
                options.Thumbnails.Create = true;
                options.Thumbnails.Size = 16;
            },
            { "web/index.html" }, { "pics/web/index.html", "pics/web/thumbs/a.jpg", "pics/web/thumbs/sub/c.png" } },
        DirectoryCase { "ASite",
            [](GalleryOptions& options) {
                // The site's page comes back with its full path although the folder is given as a
                // relative name, unlike the pages of the two cases above.
                options.Web.SiteFolder = "site";
                options.Web.Viewer = true;
                options.Web.Originals = true;
                options.Thumbnails.Size = 16;
                options.Thumbnails.LargeSize = 32;
            },
            { "@/site/index.html" }, { "pics/site/index.html", "pics/site/view/a.jpg.html" } }),
    [](const testing::TestParamInfo<DirectoryCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(GalleryRunCurrentDirectoryTest, AFailedRunNamesItsPageAsGivenAndLeavesTheCurrentDirectoryAlone)
{
    options.OutputFile = "missing/images.html";
    try {
        createGallery(options);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The text carries the relative name from the options, not a path joined to the image
        // folder.
        EXPECT_EQ(
            std::string(error.what()), "Cannot write the page \"missing/images.html\": No such file or directory");
    }
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));
    EXPECT_TRUE(tree.list("elsewhere").empty());
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a.jpg", "sub" }));
}

} // namespace
} // namespace lumigal
