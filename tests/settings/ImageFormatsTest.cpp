// SPDX-License-Identifier: MIT
#include "settings/ImageFormats.h"

#include "settings/OptionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumigal {

// Test messages name a format by its key.
void PrintTo(const ImageFormat& format, std::ostream* out)
{
    *out << format.Key;
}

namespace {

// Each format's flag is one row of the option table, generated from the format table, so that
// the settings file keeps every format with nothing typed twice.
class ImageFormatsTest : public testing::TestWithParam<ImageFormat> { };

TEST_P(ImageFormatsTest, ItsFlagIsStoredUnderItsKeyAndReachesItsMember)
{
    const ImageFormat& format = GetParam();
    const StoredOption* option = findStoredOption(format.Section, format.Key);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->Kind, OptionKind::Flag);
    GalleryOptions options;
    EXPECT_EQ(&option->field<bool>(options), &(options.*format.Enabled));
    // A format added later keeps its key behind the established sections.
    EXPECT_EQ(option->AfterHistory, !format.Established);
    EXPECT_EQ(imageFormat(format.Enabled).Key, format.Key);
    EXPECT_EQ(format.Pattern.substr(0, 2), "*.");
    EXPECT_EQ(format.suffix(), format.Pattern.substr(1));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFormatsTest, testing::ValuesIn(ImageFormats),
    [](const testing::TestParamInfo<ImageFormat>& paramInfo) { return std::string(paramInfo.param.Key); });

TEST(ImageFormatsTableTest, HoldsTheEstablishedFormatsFirstAndTheLaterOnesOffInTheirOwnSection)
{
    std::vector<std::string> keys;
    std::vector<ImageEncoding> thumbnails;
    for (const ImageFormat& format : ImageFormats) {
        keys.emplace_back(format.Key);
        thumbnails.push_back(format.Thumbnail);
    }
    EXPECT_EQ(keys, (std::vector<std::string> { "JPG", "JPEG", "GIF", "PNG", "WEBP", "HEIC", "AVIF" }));
    // Browsers cannot all show WebP, HEIC or AVIF: their thumbnails are JPEG, a GIF's PNG.
    constexpr ImageEncoding Jpeg = ImageEncoding::Jpeg;
    constexpr ImageEncoding Png = ImageEncoding::Png;
    EXPECT_EQ(thumbnails, (std::vector<ImageEncoding> { Jpeg, Jpeg, Png, Png, Jpeg, Jpeg, Jpeg }));

    const GalleryOptions defaults;
    for (const ImageFormat& format : ImageFormats) {
        EXPECT_EQ(format.Established, format.Section == "Pictures") << format.Key;
        EXPECT_TRUE(format.Established || format.Section == "Formats") << format.Key;
        EXPECT_EQ(defaults.*format.Enabled, format.Established) << format.Key;
    }
    EXPECT_THROW(imageFormat(&GalleryOptions::Center), std::logic_error);
}

TEST(ImageFormatsTableTest, TheLaterFormatsCloseTheSettingsFile)
{
    const auto all = storedOptions();
    ASSERT_GE(all.size(), 3u);
    const StoredOption* first = &all[all.size() - 3];
    EXPECT_EQ(first[0].Key, "WEBP");
    EXPECT_EQ(first[1].Key, "HEIC");
    EXPECT_EQ(first[2].Key, "AVIF");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first[i].Section, "Formats");
    // The established flags keep their place right after the keys of "[Main]".
    const auto jpg = std::ranges::find(all, std::string_view("JPG"), &StoredOption::Key);
    ASSERT_NE(jpg, all.end());
    EXPECT_EQ(jpg - all.begin(), 3);
    EXPECT_EQ((jpg + 3)->Key, "PNG");
    EXPECT_EQ((jpg + 4)->Key, "WebSafe");
}

} // namespace
} // namespace lumigal
