// SPDX-License-Identifier: MIT
// The parts of a classic page's image cells.
#include "gallery/pages/classic/ClassicPageWriter.h"
#include "settings/GalleryOptions.h"

#include <gtest/gtest.h>

namespace lumigal {
namespace {

TEST(ImageCellsTest, SizeTextHasOneDotBeforeTheLastThreeDigits)
{
    EXPECT_EQ(formatSizeText("0"), "0");
    EXPECT_EQ(formatSizeText("999"), "999");
    EXPECT_EQ(formatSizeText("1000"), "1.000");
    EXPECT_EQ(formatSizeText("1234567"), "1234.567");
    EXPECT_EQ(formatSizeText("3221225472"), "3221225.472");
}

TEST(ImageCellsTest, UrlPrefixOnlyWhenTheOutputIsNamedByAPath)
{
    GalleryOptions options;
    options.LastDir = "/home/ann/Photos";
    EXPECT_EQ(imageUrlPrefix(options), "");
    options.OutputFile = "/srv/web/images.html";
    EXPECT_EQ(imageUrlPrefix(options), "file:///home/ann/Photos/");
    options.LastDir = std::string("/");
    EXPECT_EQ(imageUrlPrefix(options), "file:///");
}

} // namespace
} // namespace lumigal
