// SPDX-License-Identifier: MIT
// Thumbnails of every kind of source in every kind of box: size, orientation, format,
// metadata, and the images that cannot be read.
#include "thumbnails/ThumbnailMaker.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/FolderHandle.h"
#include "common/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

struct Source {
    const char* Name;
    int Width; ///< as stored
    int Height;
    int Orientation;
    bool Alpha;
    /// Upright size as shown; 0 for a file that cannot be read.
    int ShownWidth;
    int ShownHeight;
    const char* Loader; ///< the format the thumbnail must have
    const char* Damage; ///< "" or how the file is spoilt
};

const Source Sources[] = {
    { "landscape.jpg", 400, 300, 1, false, 400, 300, "jpegload", "" },
    { "portrait.JPEG", 300, 400, 1, false, 300, 400, "jpegload", "" },
    { "turned-right.jpg", 400, 300, 6, false, 300, 400, "jpegload", "" },
    { "turned-left.jpg", 400, 300, 8, false, 300, 400, "jpegload", "" },
    { "small.jpg", 60, 40, 1, false, 60, 40, "jpegload", "" },
    { "alpha.png", 300, 200, 1, true, 300, 200, "pngload", "" },
    { "animation.gif", 300, 200, 1, false, 300, 200, "pngload", "" },
    { "transparent.webp", 300, 200, 1, true, 300, 200, "jpegload", "" },
    { "truncated.jpg", 400, 300, 1, false, 0, 0, "", "truncate" },
    { "text.jpg", 0, 0, 1, false, 0, 0, "", "text" },
};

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

std::string makeSource(const ScratchDir& dir, const Source& source)
{
    std::string path = dir.path(source.Name);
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
    const ImageEncoding encoding = std::string(source.Loader) == "pngload" ? ImageEncoding::Png : ImageEncoding::Jpeg;
    const std::string name = thumbnailRelativePath(source.Name, encoding);
    const std::string target = dir.path("thumbs/" + name);
    const FolderHandle thumbs = FolderHandle::open(dir.path("thumbs"), true);
    const std::vector<ThumbnailOutput> outputs { ThumbnailOutput { &thumbs, name, { box.Width, box.Height, 85 } } };
    std::vector<ThumbnailSize> written;
    const auto note = [&](std::size_t, const ThumbnailSize& size) { written.push_back(size); };

    if (source.ShownWidth == 0) {
        EXPECT_THROW(makeThumbnails(image, RegularFile(image), outputs, note), ThumbnailError);
        EXPECT_TRUE(written.empty());
        EXPECT_TRUE(dir.list("thumbs").empty());
        return;
    }
    makeThumbnails(image, RegularFile(image), outputs, note);
    ASSERT_EQ(written.size(), 1u);
    const ThumbnailSize size = written.front();

    // Inside the box, touching it unless that would enlarge the image, aspect kept.
    const int boxWidth = box.Width > 0 ? box.Width : 1 << 20;
    const int boxHeight = box.Height > 0 ? box.Height : 1 << 20;
    EXPECT_LE(size.Width, std::min(boxWidth, source.ShownWidth));
    EXPECT_LE(size.Height, std::min(boxHeight, source.ShownHeight));
    const bool enlarged = source.ShownWidth <= boxWidth && source.ShownHeight <= boxHeight;
    if (enlarged) {
        EXPECT_EQ(size, (ThumbnailSize { source.ShownWidth, source.ShownHeight }));
    } else {
        EXPECT_TRUE(size.Width == boxWidth || size.Height == boxHeight);
    }
    EXPECT_NEAR(static_cast<double>(size.Width) / size.Height,
        static_cast<double>(source.ShownWidth) / source.ShownHeight, 2.0 / std::min(size.Width, size.Height));

    VipsImage* thumb = vips_image_new_from_file(target.c_str(), nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(vips_image_get_width(thumb), size.Width);
    EXPECT_EQ(vips_image_get_height(thumb), size.Height);
    const char* loader = nullptr;
    vips_image_get_string(thumb, "vips-loader", &loader);
    EXPECT_STREQ(loader, source.Loader);
    EXPECT_EQ(vips_image_get_typeof(thumb, "exif-data"), 0u) << "metadata left in";
    if (source.Alpha && encoding == ImageEncoding::Png) { // a GIF may bring a transparent channel of its own
        EXPECT_TRUE(vips_image_hasalpha(thumb));
    }
    if (source.Alpha && encoding == ImageEncoding::Jpeg) {
        // Half transparent black on white: a mid grey, not the black the pixels hold.
        EXPECT_FALSE(vips_image_hasalpha(thumb));
        double* corner = nullptr;
        int bands = 0;
        vips_getpoint(thumb, &corner, &bands, 1, 1, nullptr);
        ASSERT_EQ(bands, 3);
        EXPECT_NEAR(corner[1], 127, 16);
        g_free(corner);
    }

    // Dark stored left half: on top after a right turn, at the bottom after a left turn.
    double top = 0;
    double bottom = 0;
    double* values = nullptr;
    int count = 0;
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

INSTANTIATE_TEST_SUITE_P(SourcesAndBoxes, ThumbnailMakerTest,
    testing::Combine(testing::ValuesIn(Sources), testing::ValuesIn(Boxes)), [](const auto& paramInfo) {
        std::string name = std::string(std::get<0>(paramInfo.param).Name) + "_" + std::get<1>(paramInfo.param).Name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ThumbnailMakerNameTest, GifThumbnailsGetTheirOwnNameAndOnlyJpegNamesAreJpeg)
{
    EXPECT_EQ(thumbnailRelativePath("sub/a.gif", ImageEncoding::Png), "sub/a.gif.png");
    EXPECT_EQ(thumbnailRelativePath("sub/a.png", ImageEncoding::Png), "sub/a.png");
    EXPECT_EQ(thumbnailRelativePath("a.JPG", ImageEncoding::Jpeg), "a.JPG");
    EXPECT_TRUE(isJpegThumbnail("a.JPG"));
    EXPECT_TRUE(isJpegThumbnail("a.jpeg"));
    EXPECT_FALSE(isJpegThumbnail("a.gif.png"));
    EXPECT_EQ((ThumbnailSpec { 100, 0, 85 }).key(), "100x-q85");
}

// A thumbnail keeps its image's name when that says its encoding, else takes the ending that
// does: its name alone tells how it was written.
struct EncodedNameCase {
    const char* Name;
    const char* Image;
    ImageEncoding Encoding;
    const char* Thumbnail;
};

class ThumbnailMakerEncodedNameTest : public testing::TestWithParam<EncodedNameCase> { };

TEST_P(ThumbnailMakerEncodedNameTest, TheThumbnailsNameSaysItsEncoding)
{
    const EncodedNameCase& c = GetParam();
    EXPECT_EQ(thumbnailRelativePath(c.Image, c.Encoding), c.Thumbnail);
    EXPECT_EQ(isJpegThumbnail(c.Thumbnail), c.Encoding == ImageEncoding::Jpeg);
}

INSTANTIATE_TEST_SUITE_P(Names, ThumbnailMakerEncodedNameTest,
    testing::Values(EncodedNameCase { "JpgKeepsItsName", "a.JPG", ImageEncoding::Jpeg, "a.JPG" },
        EncodedNameCase { "JpegKeepsItsName", "sub/a.jpeg", ImageEncoding::Jpeg, "sub/a.jpeg" },
        EncodedNameCase { "PngKeepsItsName", "a.png", ImageEncoding::Png, "a.png" },
        EncodedNameCase { "GifTakesPng", "a.GIF", ImageEncoding::Png, "a.GIF.png" },
        EncodedNameCase { "WebpTakesJpg", "a.webp", ImageEncoding::Jpeg, "a.webp.jpg" },
        EncodedNameCase { "HeicTakesJpg", "sub/a.HEIC", ImageEncoding::Jpeg, "sub/a.HEIC.jpg" },
        EncodedNameCase { "AvifTakesJpg", "a.avif", ImageEncoding::Jpeg, "a.avif.jpg" },
        EncodedNameCase { "PngWrittenAsJpegTakesJpg", "a.png", ImageEncoding::Jpeg, "a.png.jpg" }),
    [](const testing::TestParamInfo<EncodedNameCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A GIF's thumbnail name takes ".png", a WebP's ".jpg"; one that would then pass the name limit
// is cut short with a hash of its whole name instead, the same on every run.
struct LongNameCase {
    const char* Name;
    std::string Folder;
    std::string Image; ///< its name
    bool Kept; ///< the thumbnail's name is the image's with the ending of its encoding
    ImageEncoding Encoding = ImageEncoding::Png;
};

class ThumbnailMakerLongNameTest : public testing::TestWithParam<LongNameCase> { };

TEST_P(ThumbnailMakerLongNameTest, KeepsEveryNameThatFitsAndShortensTheOthersStably)
{
    const LongNameCase& c = GetParam();
    const std::string ending = c.Encoding == ImageEncoding::Png ? ".png" : ".jpg";
    const std::string path = thumbnailRelativePath(c.Folder + c.Image, c.Encoding);
    ASSERT_EQ(path.rfind(c.Folder, 0), 0u) << path;
    const std::string name = path.substr(c.Folder.size());
    if (c.Kept) {
        EXPECT_EQ(name, c.Image + ending);
        return;
    }
    EXPECT_LE(name.size(), MaxThumbnailNameLength);
    EXPECT_GE(name.size(), MaxThumbnailNameLength - 3); // less only to keep a character whole
    const std::string extension = c.Image.substr(c.Image.rfind('.'));
    EXPECT_EQ(name.substr(name.size() - extension.size() - ending.size()), extension + ending);
    EXPECT_EQ(thumbnailRelativePath(c.Folder + c.Image, c.Encoding), path);
    std::string other = c.Image;
    other[c.Image.rfind('.') - 1] ^= 1; // a name alike but for the last character before its extension
    EXPECT_NE(thumbnailRelativePath(c.Folder + other, c.Encoding), path);
    // The kept part ends at a character's end: the multi-byte name keeps whole "é"s after "x".
    const std::string kept = name.substr(0, name.find('~'));
    EXPECT_EQ(c.Image.rfind(kept, 0), 0u);
    if (c.Image[0] == 'x') {
        EXPECT_EQ(kept.size() % 2, 1u);
    }
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

INSTANTIATE_TEST_SUITE_P(Names, ThumbnailMakerLongNameTest,
    testing::Values(LongNameCase { "Bytes251Fit", "", std::string(247, 'g') + ".gif", true },
        LongNameCase { "Bytes252", "", std::string(248, 'g') + ".gif", false },
        LongNameCase { "Bytes255", "", std::string(251, 'g') + ".gif", false },
        LongNameCase { "Bytes255InAFolder", "sub/dir/", std::string(251, 'g') + ".gif", false },
        LongNameCase { "UpperCaseExtension", "", std::string(251, 'g') + ".GIF", false },
        LongNameCase { "CutInsideACharacter", "", "x" + repeated("\xc3\xa9", 124) + ".gif", false },
        LongNameCase { "WebpBytes251Fit", "", std::string(246, 'w') + ".webp", true, ImageEncoding::Jpeg },
        LongNameCase { "WebpBytes252", "", std::string(247, 'w') + ".webp", false, ImageEncoding::Jpeg },
        LongNameCase { "HeicBytes255InAFolder", "sub/", std::string(250, 'h') + ".HEIC", false, ImageEncoding::Jpeg }),
    [](const testing::TestParamInfo<LongNameCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
