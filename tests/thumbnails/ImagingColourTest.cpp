// SPDX-License-Identifier: MIT
// A thumbnail shows the colours of its image as a browser shows sRGB: pixels stored in another
// colour space by an embedded profile (Adobe RGB cameras, Display P3 phones) are converted,
// and the thumbnail keeps no profile, like no other metadata.
#include "ScratchDir.h"
#include "thumbnails/ImagingModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vips/vips.h>

namespace lumigal {
namespace {

using test::ScratchDir;

struct TaggedImage {
    const char* Name;
    const char* File;
    /// A profile file, a profile that libvips builds in ("p3", "srgb"), or none ("").
    const char* Profile;
    int Stored[3];
    int Shown[3]; ///< the same colour in sRGB
};

// Expected values: Adobe RGB and Display P3 numbers taken through linear light to sRGB.
const TaggedImage Images[] = {
    { "AdobeRgbJpeg", "adobe.jpg", "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", { 40, 200, 60 },
        { 0, 201, 37 } },
    { "AdobeRgbPng", "adobe.png", "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", { 40, 200, 60 },
        { 0, 201, 37 } },
    { "DisplayP3Jpeg", "p3.jpg", "p3", { 200, 100, 50 }, { 215, 93, 31 } },
    { "DisplayP3Png", "p3.png", "p3", { 200, 100, 50 }, { 215, 93, 31 } },
    { "SrgbJpeg", "srgb.jpg", "srgb", { 40, 200, 60 }, { 40, 200, 60 } },
    { "UntaggedJpeg", "plain.jpg", "", { 40, 200, 60 }, { 40, 200, 60 } },
    { "UntaggedPng", "plain.png", "", { 40, 200, 60 }, { 40, 200, 60 } },
};

std::string profileBytes(const std::string& profile)
{
    if (profile.starts_with('/')) {
        std::ifstream file(profile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    VipsBlob* blob = nullptr;
    if (vips_profile_load(profile.c_str(), &blob, nullptr) != 0)
        return {};
    std::size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    std::string bytes(static_cast<const char*>(data), length);
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// A 64 x 64 image of one colour, its numbers stored as given, the profile embedded.
void writeTaggedImage(const std::string& path, const TaggedImage& tagged)
{
    VipsImage* black = nullptr;
    vips_black(&black, 64, 64, "bands", 3, nullptr);
    const double ones[] = { 1, 1, 1 };
    const double colour[] = { double(tagged.Stored[0]), double(tagged.Stored[1]), double(tagged.Stored[2]) };
    VipsImage* filled = nullptr;
    vips_linear(black, &filled, ones, colour, 3, "uchar", TRUE, nullptr);
    VipsImage* image = nullptr;
    vips_copy(filled, &image, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    if (*tagged.Profile) {
        const std::string profile = profileBytes(tagged.Profile);
        ASSERT_FALSE(profile.empty()) << "no profile " << tagged.Profile;
        vips_image_set_blob_copy(image, VIPS_META_ICC_NAME, profile.data(), profile.size());
    }
    EXPECT_EQ(vips_image_write_to_file(image, (path + "[Q=95]").c_str(), nullptr), 0);
    g_object_unref(image);
    g_object_unref(filled);
    g_object_unref(black);
}

void PrintTo(const TaggedImage& value, std::ostream* out)
{
    *out << value.Name;
}

class ImagingColourTest : public testing::TestWithParam<TaggedImage> { };

TEST_P(ImagingColourTest, TheThumbnailShowsTheColourInSrgbAndKeepsNoProfile)
{
    VIPS_INIT("lumigal-test");
    const TaggedImage& tagged = GetParam();
    const ScratchDir dir;
    const std::string path = dir.path(tagged.File);
    writeTaggedImage(path, tagged);
    const bool jpeg = std::string_view(tagged.File).ends_with(".jpg");

    const EncodedThumbnail thumbnail
        = ImagingModule::shared()
              .makeThumbnails(path, { PictureRequest { ThumbnailSpec { 32, 32, 95 }, jpeg } })
              .front();
    VipsImage* image = vips_image_new_from_buffer(thumbnail.Bytes.data(), thumbnail.Bytes.size(), "", nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(vips_image_get_typeof(image, VIPS_META_ICC_NAME), 0u) << "a profile was left in";
    EXPECT_EQ(vips_image_get_bands(image), 3);
    double* values = nullptr;
    int count = 0;
    ASSERT_EQ(vips_getpoint(image, &values, &count, 16, 16, nullptr), 0);
    for (int band = 0; band < 3 && band < count; ++band)
        EXPECT_NEAR(values[band], tagged.Shown[band], 3.0) << "band " << band;
    g_free(values);
    g_object_unref(image);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ImagingColourTest, testing::ValuesIn(Images),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
