// SPDX-License-Identifier: MIT
// A run with thumbnails: cells show them at their own size and link the images, the folder is
// never searched, unreadable images fall back to themselves, and the folder may not hold the
// images.
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/CreateGallery.h"

#include <gtest/gtest.h>

namespace lumigal {
namespace {

using test::ScratchDir;

// Runs galleries over a fresh tree of two decodable images and one broken .jpg, then checks the
// page's HTML, the lists in the result and the files left in the thumbnail folder. Three tests go
// through createGallery. The last one does the search itself and calls makeRunThumbnails, because
// only there can it pass its own answer to whether a format is readable. Options are changed
// between runs on the same tree, so a later run sees what an earlier one wrote.
class GalleryThumbnailsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        test::writeTestImage(tree.path("pics/a b.jpg"), 400, 200);
        test::writeTestImage(tree.path("pics/sub/c.png"), 100, 300);
        // The extension gets this file found, but decoding fails, so it stands for a damaged image
        // in each test.
        tree.writeFile("pics/bad.jpg", "no image");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.UsePreview = true;
        options.Thumbnails.Create = true;
        options.Thumbnails.Size = 100;
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(GalleryThumbnailsTest, CellsShowThumbnailsAndLinkTheImages)
{
    const GalleryResult first = createGallery(options);
    EXPECT_EQ(first.Unreadable, std::vector<std::string> { tree.path("pics/bad.jpg") });
    const std::string page = tree.read("pics/images.html");
    // The 400x200 image is scaled to fit a square of 100, giving 100x50. The link keeps the
    // original's path while src names the thumbnail.
    EXPECT_NE(page.find("<A HREF=\"a b.jpg\">\r\n      <img src=\"thumbs/a b.jpg\" width=100 height=50 BORDER"),
        std::string::npos)
        << page;
    // Here the height is the tighter bound: 100 * 100 / 300 is 33 after rounding.
    EXPECT_NE(page.find("<img src=\"thumbs/sub/c.png\" width=33 height=100 BORDER"), std::string::npos);
    // Nothing was decoded, so the cell shows the file itself and carries no width or height.
    EXPECT_NE(page.find("<A HREF=\"bad.jpg\">\r\n      <img src=\"bad.jpg\" BORDER"), std::string::npos);

    // The second run finds the same three images: the thumbnails are not searched.
    const GalleryResult second = createGallery(options);
    EXPECT_EQ(tree.read("pics/images.html"), page);
    EXPECT_EQ(second.Unreadable, first.Unreadable);
}

TEST_F(GalleryThumbnailsTest, AWidthAloneBoundsOnlyTheWidth)
{
    // The width takes the place of Size, so 100x300 becomes 50x150, taller than the 100 that Size
    // alone would allow.
    options.UseWidth = true;
    options.PixelWidth = 50;
    createGallery(options);
    EXPECT_NE(tree.read("pics/images.html").find("<img src=\"thumbs/sub/c.png\" width=50 height=150 BORDER"),
        std::string::npos);
}

TEST_F(GalleryThumbnailsTest, RefusesAFolderThatIsOrHoldsTheImages)
{
    for (const char* folder : { ".", "..", "", "/tmp/thumbs" }) {
        options.Thumbnails.Folder = folder;
        EXPECT_THROW(createGallery(options), Error) << folder;
    }
    // The four attempts share one tree, so this single listing shows that none of them left a page
    // or a folder behind.
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a b.jpg", "bad.jpg", "sub" }));
}

} // namespace
} // namespace lumigal
