// SPDX-License-Identifier: MIT
// Thumbnails of every kind of source in every kind of box: size, orientation, format,
// metadata, and the images that cannot be read.
#include "thumbnails/ThumbnailMaker.h"
#include "ScratchDir.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lumigal {
namespace {

using test::ScratchDir;

struct Source {
    const char* Name;
    int Width; ///< as stored
    int Height;
    // The EXIF orientation: 1 is upright, 6 and 8 are quarter turns, so 400 x 300 as stored is
    // shown as 300 x 400.
    int Orientation;
    bool Alpha;
    /// Upright size as shown; 0 for a file that cannot be read.
    int ShownWidth;
    int ShownHeight;
    const char* Loader; ///< the format the thumbnail must have
    const char* Damage; ///< "" or how the file is spoilt
};

// The upright size is written out by hand, not computed, so a thumbnail that ignores the
// orientation fails. The GIF expects "pngload" because its thumbnail is a PNG.
const Source Sources[] = {
    { "landscape.jpg", 400, 300, 1, false, 400, 300, "jpegload", "" },
    { "portrait.JPEG", 300, 400, 1, false, 300, 400, "jpegload", "" },
    { "turned-right.jpg", 400, 300, 6, false, 300, 400, "jpegload", "" },
    { "turned-left.jpg", 400, 300, 8, false, 300, 400, "jpegload", "" },
    { "small.jpg", 60, 40, 1, false, 60, 40, "jpegload", "" },
    { "alpha.png", 300, 200, 1, true, 300, 200, "pngload", "" },
    { "animation.gif", 300, 200, 1, false, 300, 200, "pngload", "" },
    { "truncated.jpg", 400, 300, 1, false, 0, 0, "", "truncate" },
    { "text.jpg", 0, 0, 1, false, 0, 0, "", "text" },
};

// A side of 0 sets no limit in that direction.
struct Box {
    const char* Name;
    std::int32_t Width;
    std::int32_t Height;
};

const Box Boxes[] = {
    { "neither", 200, 200 }, // the run asks for Size x Size
    { "width", 100, 0 },
    { "height", 0, 100 },
    { "both", 100, 50 },
};

class ThumbnailMakerTest : public testing::TestWithParam<std::tuple<Source, Box>> { };

// Returns the path of the source. The text case returns early, having no picture size to draw; the
// truncated case first writes a whole image and then cuts the file to half its bytes, so its
// beginning is still that of a real JPEG.
std::string makeSource(const ScratchDir& dir, const Source& source)
{
    const std::string path = dir.path(source.Name);
    if (std::string(source.Damage) == "text")
        return dir.writeFile(source.Name, "this is no image\n");
    test::writeTestImage(path, source.Width, source.Height, source.Orientation, source.Alpha);
    if (std::string(source.Damage) == "truncate")
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    return path;
}

TEST_P(ThumbnailMakerTest, FitsTheBoxUprightInTheRightFormatWithoutMetadata)
{
    const auto& [source, box] = GetParam();
    ScratchDir dir;
    const std::string image = makeSource(dir, source);
    const std::string target = dir.path("thumbs/" + thumbnailRelativePath(source.Name));
    const ThumbnailSpec spec { box.Width, box.Height, 85 };

    if (source.ShownWidth == 0) {
        EXPECT_THROW(makeThumbnail(image, target, spec), ThumbnailError);
        EXPECT_FALSE(std::filesystem::exists(target));
        // The folder may have been made before the failure, but it must hold no file, not even a
        // partly written one under another name.
        EXPECT_FALSE(std::filesystem::exists(dir.path("thumbs")) && !dir.list("thumbs").empty());
        return;
    }
    const ThumbnailSize size = makeThumbnail(image, target, spec);

    // Inside the box, touching it unless that would enlarge the image, aspect kept.
    const int boxWidth = box.Width > 0 ? box.Width : 1 << 20;
    // An open side becomes 1 << 20, far larger than any source here, so the minimums below pick
    // the source's own size.
    const int boxHeight = box.Height > 0 ? box.Height : 1 << 20;
    EXPECT_LE(size.Width, std::min(boxWidth, source.ShownWidth));
    EXPECT_LE(size.Height, std::min(boxHeight, source.ShownHeight));
    // True when the whole source already fits, so filling the box would enlarge it. The 60 x 40
    // source in the 200 x 200 box must stay 60 x 40.
    const bool enlarged = source.ShownWidth <= boxWidth && source.ShownHeight <= boxHeight;
    if (enlarged) {
        EXPECT_EQ(size, (ThumbnailSize { source.ShownWidth, source.ShownHeight }));
    } else {
        EXPECT_TRUE(size.Width == boxWidth || size.Height == boxHeight);
    }
    // Whole pixels shift the aspect a little, and more so for small results. 400 x 300 in the 100
    // x 50 box gives about 67 x 50: 1.34 against 1.333, within the tolerance of 2 / 50 = 0.04.
    EXPECT_NEAR(static_cast<double>(size.Width) / size.Height,
        static_cast<double>(source.ShownWidth) / source.ShownHeight, 2.0 / std::min(size.Width, size.Height));

    // Reads the file back from disk, so the checks cover what was written and not just the size
    // returned. This reference is released at the end of the test.
    VipsImage* thumb = vips_image_new_from_file(target.c_str(), nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(vips_image_get_width(thumb), size.Width);
    EXPECT_EQ(vips_image_get_height(thumb), size.Height);
    const char* loader = nullptr;
    // The string belongs to the image and must not be freed here. libvips chooses the loader by
    // content, so this shows the real format whatever the file's name.
    vips_image_get_string(thumb, "vips-loader", &loader);
    EXPECT_STREQ(loader, source.Loader);
    EXPECT_EQ(vips_image_get_typeof(thumb, "exif-data"), 0u) << "metadata left in";
    if (source.Alpha) { // a GIF may bring a transparent channel of its own
        EXPECT_TRUE(vips_image_hasalpha(thumb));
    }

    // Dark stored left half: on top after a right turn, at the bottom after a left turn.
    double top = 0;
    double bottom = 0;
    double* values = nullptr;
    int count = 0;
    // vips_getpoint allocates the array of band values, so each call needs its own g_free. The
    // points lie in the middle column, one pixel in from the top and bottom edges; the first band
    // is enough to tell dark from light.
    vips_getpoint(thumb, &values, &count, size.Width / 2, 1, nullptr);
    top = values[0];
    g_free(values);
    vips_getpoint(thumb, &values, &count, size.Width / 2, size.Height - 2, nullptr);
    bottom = values[0];
    g_free(values);
    if (source.Orientation == 6) {
        EXPECT_LT(top, bottom);
    } else if (source.Orientation == 8) {
        EXPECT_GT(top, bottom);
    }
    g_object_unref(thumb);
}

// Nine sources in four boxes make 36 tests.
INSTANTIATE_TEST_SUITE_P(SourcesAndBoxes, ThumbnailMakerTest,
    testing::Combine(testing::ValuesIn(Sources), testing::ValuesIn(Boxes)), [](const auto& paramInfo) {
        std::string name = std::string(std::get<0>(paramInfo.param).Name) + "_" + std::get<1>(paramInfo.param).Name;
        // Test names may hold just letters, digits and underscores, so "turned-right.jpg" with
        // "both" becomes "turned_right_jpg_both". The cast matters because isalnum is undefined
        // for negative values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ThumbnailMakerNameTest, GifThumbnailsGetTheirOwnNameAndOnlyJpegNamesAreJpeg)
{
    // The ending is added, not replaced: otherwise "a.gif" and "a.png" in one folder would share
    // the thumbnail "a.png".
    EXPECT_EQ(thumbnailRelativePath("sub/a.gif"), "sub/a.gif.png");
    EXPECT_EQ(thumbnailRelativePath("sub/a.png"), "sub/a.png");
    EXPECT_EQ(thumbnailRelativePath("a.JPG"), "a.JPG");
    EXPECT_TRUE(isJpegThumbnail("a.JPG"));
    EXPECT_TRUE(isJpegThumbnail("a.jpeg"));
    EXPECT_FALSE(isJpegThumbnail("a.gif.png"));
    // The open height leaves nothing after the "x", which keeps this key apart from that of a 100
    // x 100 box.
    EXPECT_EQ((ThumbnailSpec { 100, 0, 85 }).key(), "100x-q85");
}

} // namespace
} // namespace lumigal
