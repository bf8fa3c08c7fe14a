// SPDX-License-Identifier: MIT
#include "settings/GalleryOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace lumigal {
namespace {

// Checks the mapping from points to an HTML size attribute, the start values of the options and
// their clamping, without a settings file.
TEST(GalleryOptionsTest, HtmlFontSizeClassesAreInclusiveAndSigned)
{
    // The last point of a class still belongs to it: 8 gives size 1, 9 gives size 2. Outside 0 to
    // 255 the result is empty, for negative values as well as for both int limits.
    const std::pair<int, std::string> cases[] = { { -1, "" }, { 0, "size=\"1\"" }, { 8, "size=\"1\"" },
        { 9, "size=\"2\"" }, { 12, "size=\"3\"" }, { 13, "size=\"4\"" }, { 18, "size=\"5\"" }, { 24, "size=\"6\"" },
        { 25, "size=\"7\"" }, { 255, "size=\"7\"" }, { 256, "" }, { INT32_MIN, "" }, { INT32_MAX, "" } };
    for (const auto& [points, attribute] : cases)
        EXPECT_EQ(htmlFontSize(points), attribute) << points << " points";
}

TEST(GalleryOptionsTest, StartValuesAndClampingToTheNearerBound)
{
    GalleryOptions options;
    EXPECT_EQ(options.PageCaption, "Images:");
    EXPECT_TRUE(options.WebSafe && options.JPG && options.JPEG && options.GIF && options.PNG);
    EXPECT_EQ(options.Font.Size, 12);
    EXPECT_EQ(options.NavFont.Size, 14);
    EXPECT_EQ(options.TitleFont.Size, 14);
    EXPECT_EQ(options.TitleFont.Name, "Arial");

    // Two values lie below their range and two above, so both bounds are tried: 0 rises to 1, 5000
    // falls to 1000.
    options.Column = 0;
    options.Amount = 300;
    options.PixelWidth = 5;
    options.PixelHeight = 5000;
    options.clampNumbers();
    EXPECT_EQ(options.Column, 1);
    EXPECT_EQ(options.Amount, 255);
    EXPECT_EQ(options.PixelWidth, 10);
    EXPECT_EQ(options.PixelHeight, 1000);
}

} // namespace
} // namespace lumigal
