// SPDX-License-Identifier: MIT
// A site for screens of high density: thumbnails of twice the size and smaller web-sized copies,
// offered to the browser with srcset so that it picks the sharp or the light one.
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

class SiteHighDensityTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics");
        test::writeTestImage(tree.path("pics/a.jpg"), 1000, 500);
        test::writeTestImage(tree.path("pics/b.jpg"), 500, 1000);
        // Smaller than a thumbnail: every size of it is the same, so there is nothing to choose.
        test::writeTestImage(tree.path("pics/c.jpg"), 60, 30);
        options.LastDir = tree.path("pics");
        options.HideImageSize = true;
        options.HideImageName = true;
        options.Thumbnails.Size = 100;
        options.Thumbnails.LargeSize = 900;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.HighDensity = true;
    }

    // The one line of page that holds needle, or the whole page when none does.
    std::string lineWith(const std::string& page, const std::string& needle)
    {
        const std::size_t at = page.find(needle);
        if (at == std::string::npos)
            return page;
        const std::size_t begin = page.rfind('\n', at) + 1;
        return page.substr(begin, page.find('\n', at) - begin);
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SiteHighDensityTest, ThumbnailsOfferTheirDoubleAndPhotoPagesTheirSmallerCopy)
{
    createGallery(options);
    const std::string index = tree.read("site/index.html");
    EXPECT_EQ(lineWith(index, "thumbs/a.jpg"),
        "<a href=\"view/a.jpg.html\"><img src=\"thumbs/a.jpg\" alt=\"a.jpg\" srcset=\"thumbs/a.jpg 100w, "
        "thumbs2x/a.jpg 200w\" sizes=\"100px\" width=\"100\" height=\"50\"></a>");
    EXPECT_EQ(lineWith(index, "thumbs/b.jpg"),
        "<a href=\"view/b.jpg.html\"><img src=\"thumbs/b.jpg\" alt=\"b.jpg\" srcset=\"thumbs/b.jpg 50w, "
        "thumbs2x/b.jpg 100w\" sizes=\"50px\" width=\"50\" height=\"100\" loading=\"lazy\" decoding=\"async\"></a>");
    EXPECT_EQ(lineWith(index, "thumbs/c.jpg"),
        "<a href=\"view/c.jpg.html\"><img src=\"thumbs/c.jpg\" alt=\"c.jpg\" width=\"60\" height=\"30\" "
        "loading=\"lazy\" decoding=\"async\"></a>");

    const std::string first = tree.read("site/view/a.jpg.html");
    EXPECT_EQ(lineWith(first, "<img "),
        "<img src=\"../large/a.jpg\" alt=\"a.jpg\" srcset=\"../medium/a.jpg 800w, ../large/a.jpg 900w\" "
        "sizes=\"100vw\" width=\"100\" height=\"50\">");
    // The next photo's smaller copy is fetched ahead: what a phone shows, and a desktop first.
    EXPECT_EQ(lineWith(first, "prefetch"), "<link rel=\"prefetch\" href=\"../medium/b.jpg\">");
    const std::string second = tree.read("site/view/b.jpg.html");
    EXPECT_EQ(lineWith(second, "<img "),
        "<img src=\"../large/b.jpg\" alt=\"b.jpg\" srcset=\"../medium/b.jpg 400w, ../large/b.jpg 450w\" "
        "sizes=\"100vw\" width=\"50\" height=\"100\">");
    EXPECT_EQ(lineWith(second, "prefetch"), "<link rel=\"prefetch\" href=\"../large/c.jpg\">");
    EXPECT_EQ(lineWith(tree.read("site/view/c.jpg.html"), "<img "),
        "<img src=\"../large/c.jpg\" alt=\"c.jpg\" width=\"60\" height=\"30\">");
}

TEST_F(SiteHighDensityTest, AnAlbumCardOffersTheDoubleOfItsCover)
{
    tree.makeDir("pics/sub");
    test::writeTestImage(tree.path("pics/sub/d.jpg"), 400, 300);
    options.IncludeSubDirs = true;
    options.Web.Albums = true;
    createGallery(options);
    EXPECT_EQ(lineWith(tree.read("site/index.html"), "thumbs/sub/d.jpg"),
        "<a href=\"albums/sub/index.html\"><img src=\"thumbs/sub/d.jpg\" alt=\"\" srcset=\"thumbs/sub/d.jpg 100w, "
        "thumbs2x/sub/d.jpg 200w\" sizes=\"100px\" width=\"100\" height=\"75\"><span class=\"name\">sub</span></a>");
}

TEST_F(SiteHighDensityTest, AWebSizeBelowTheSmallerCopiesMakesNone)
{
    options.Thumbnails.LargeSize = 600;
    createGallery(options);
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/thumbs2x/a.jpg")));
    EXPECT_FALSE(fs::exists(tree.path("site/medium")));
    EXPECT_EQ(lineWith(tree.read("site/view/a.jpg.html"), "<img "),
        "<img src=\"../large/a.jpg\" alt=\"a.jpg\" width=\"100\" height=\"50\">");
}

} // namespace
} // namespace lumigal
