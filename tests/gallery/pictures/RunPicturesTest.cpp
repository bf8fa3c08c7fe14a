// SPDX-License-Identifier: MIT
// A run with thumbnails: cells show them at their own size and link the images, the folder is
// never searched, unreadable images fall back to themselves, and the folder may not hold the
// images.
#include "gallery/pictures/RunPictures.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// Builds a scratch folder of small images, runs the gallery over it with thumbnails on, and checks
// the pages and files that come out. Most tests change a few options, call createGallery and read
// back the HTML page, the result lists or the thumbnail folder. The test of an unreadable format
// takes the steps one by one instead, from ticked formats through search and found formats to
// makeRunPictures, so that it can supply its own answer on what the library reads. Each test gets
// a fresh folder and fresh options from the fixture.
class GalleryThumbnailsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        test::writeTestImage(tree.path("pics/a b.jpg"), 400, 200);
        test::writeTestImage(tree.path("pics/sub/c.png"), 100, 300);
        // The name matches the JPEG search but the text cannot be decoded, so the image is found,
        // gets a cell and is reported as unreadable.
        tree.writeFile("pics/bad.jpg", "no image");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.UsePreview = true;
        options.Thumbnails.Create = true;
        // Bounds both sides: 400x200 shrinks to 100x50, and 100x300 to 33x100.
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
    EXPECT_NE(page.find("<A HREF=\"a b.jpg\">\r\n      <img src=\"thumbs/a b.jpg\" width=100 height=50 BORDER"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<img src=\"thumbs/sub/c.png\" width=33 height=100 BORDER"), std::string::npos);
    // Without a thumbnail the cell shows the image file itself, and BORDER follows src directly
    // because no width or height is known.
    EXPECT_NE(page.find("<A HREF=\"bad.jpg\">\r\n      <img src=\"bad.jpg\" BORDER"), std::string::npos);

    // The second run finds the same three images: the thumbnails are not searched.
    const GalleryResult second = createGallery(options);
    EXPECT_EQ(tree.read("pics/images.html"), page);
    EXPECT_EQ(second.Unreadable, first.Unreadable);
}

TEST_F(GalleryThumbnailsTest, AWidthAloneBoundsOnlyTheWidth)
{
    options.UseWidth = true;
    options.PixelWidth = 50;
    createGallery(options);
    // 100x300 at width 50 gives height 150, which is above the Size of 100 and so shows that Size
    // no longer bounds the height.
    EXPECT_NE(tree.read("pics/images.html").find("<img src=\"thumbs/sub/c.png\" width=50 height=150 BORDER"),
        std::string::npos);
}

TEST_F(GalleryThumbnailsTest, RefusesAFolderThatIsOrHoldsTheImages)
{
    // The pages go into pics here, so "." is the image folder itself and ".." the folder holding
    // it; an absolute path is refused as well.
    for (const char* folder : { ".", "..", "", "/tmp/thumbs" }) {
        options.Thumbnails.Folder = folder;
        EXPECT_THROW(createGallery(options), Error) << folder;
    }
    // Neither a page nor a thumbnail folder was left behind, so each refusal came before anything
    // was written to pics.
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a b.jpg", "bad.jpg", "sub" }));
}

// The vips loader that reads a file, "" when none does.
std::string loaderOf(const std::string& path)
{
    VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
    if (!image) {
        // libvips keeps its error text in a buffer until it is cleared; left there, it would show
        // up in a later message.
        vips_error_clear();
        return {};
    }
    const char* loader = nullptr;
    vips_image_get_string(image, "vips-loader", &loader);
    // The string belongs to the image, so it is copied before the image is released.
    std::string name = loader ? loader : "";
    g_object_unref(image);
    return name;
}

TEST_F(GalleryThumbnailsTest, AWebpGetsAJpegThumbnailNamedSoOnceItsFormatIsTicked)
{
    test::writeTestImage(tree.path("pics/sub/w.webp"), 200, 100, 1, true);
    createGallery(options);
    // WEBP is not ticked yet, so the search passes the file over.
    EXPECT_EQ(tree.read("pics/images.html").find("w.webp"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tree.path("pics/thumbs/sub/w.webp.jpg")));

    options.WEBP = true;
    const GalleryResult result = createGallery(options);
    EXPECT_TRUE(result.UnreadableFormats.empty());
    const std::string page = tree.read("pics/images.html");
    EXPECT_NE(
        page.find("<A HREF=\"sub/w.webp\">\r\n      <img src=\"thumbs/sub/w.webp.jpg\" width=100 height=50 BORDER"),
        std::string::npos)
        << page;
    // The webp group follows the png one.
    EXPECT_LT(page.find("sub/c.png"), page.find("sub/w.webp"));
    // libvips picks its loader by the file's content, so this proves JPEG data and not just a .jpg
    // ending.
    EXPECT_EQ(loaderOf(tree.path("pics/thumbs/sub/w.webp.jpg")), "jpegload");
    EXPECT_FALSE(std::filesystem::exists(tree.path("pics/thumbs/sub/w.webp")));
}

TEST_F(GalleryThumbnailsTest, AFormatTheLibraryCannotReadIsNamedOnceAndItsImagesGetNoThumbnail)
{
    for (const char* name : { "pics/x.heic", "pics/sub/y.HEIC", "pics/z.heic" })
        tree.writeFile(name, "never decoded");
    test::writeTestImage(tree.path("pics/w.webp"), 60, 30);
    // AVIF is ticked although no such file exists, to show that a format without images is not
    // asked about.
    options.WEBP = options.HEIC = options.AVIF = true;
    const std::vector<const ImageFormat*> formats = tickedFormats(options);
    FileSearch search;
    searchFor(search, formats);
    search.setSingleStartDir(options.LastDir);
    search.search();

    // Asked once per later format found, never for an established one or one without images.
    std::vector<std::string> asked;
    const std::vector<FoundFormat> found = foundFormats(search, formats);
    const RunPictureSets sets = makeRunPictures(
        makeRunPlan(options), search, found, pictureRenames(search, found), {}, [&](const ImageFormat& format) {
            asked.emplace_back(format.Key);
            // Refusing HEIC here makes the outcome the same whether or not the installed library
            // can read it.
            return format.Key != "HEIC";
        });
    const RunThumbnails& made = sets[static_cast<std::size_t>(PictureSize::Thumbnail)];
    EXPECT_EQ(asked, (std::vector<std::string> { "WEBP", "HEIC" }));
    ASSERT_EQ(made.UnreadableFormats.size(), 1u);
    EXPECT_EQ(made.UnreadableFormats[0], (UnreadableFormat { &imageFormat(&GalleryOptions::HEIC), 3 }));
    EXPECT_EQ(unreadableFormatText(made.UnreadableFormats[0]),
        "HEIC images cannot be read by the installed imaging library; 3 images were shown as files");
    EXPECT_EQ(unreadableFormatText(made.UnreadableFormats[0], true),
        "HEIC images cannot be read by the installed imaging library; the site shows no picture of its 3 images");
    const UnreadableFormat one { &imageFormat(&GalleryOptions::HEIC), 1 };
    EXPECT_EQ(unreadableFormatText(one),
        "HEIC images cannot be read by the installed imaging library; 1 image was shown as a file");
    EXPECT_EQ(unreadableFormatText(one, true),
        "HEIC images cannot be read by the installed imaging library; the site shows no picture of its 1 image");
    // Not one message per image: only the damaged JPEG is unreadable on its own.
    EXPECT_EQ(made.Unreadable, std::vector<std::string> { tree.path("pics/bad.jpg") });

    // Sizes runs parallel to the search results: entry i belongs to found file i and is empty when
    // that file got no thumbnail.
    ASSERT_EQ(made.Sizes.size(), search.foundCount());
    std::vector<std::string> withThumbnail;
    for (std::size_t i = 0; i < search.foundCount(); ++i)
        if (made.Sizes[i])
            withThumbnail.push_back(search.foundFile(i).substr(search.foundInfo(i).RelOffset));
    EXPECT_EQ(withThumbnail, (std::vector<std::string> { "a b.jpg", "sub/c.png", "w.webp" }));
    EXPECT_EQ(
        tree.list("pics/thumbs"), (std::vector<std::string> { ".lumigal-thumbnails", "a b.jpg", "sub", "w.webp.jpg" }));
}

} // namespace
} // namespace lumigal
