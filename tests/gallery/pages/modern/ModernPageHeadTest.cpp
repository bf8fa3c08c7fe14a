// SPDX-License-Identifier: MIT
// What a modern page declares about itself from the options: its language, and the address the
// tags of link previews use. Neither may let typed text change the markup.
#include "gallery/pages/modern/ModernPageHead.h"

#include <gtest/gtest.h>

#include <string>

namespace lumigal {
namespace {

// One row for both suites here: Given goes into the option under test and Expected is what the
// function must return for it. Name becomes the last part of the test's name, so it has to be
// unique within its suite and may hold only characters that googletest accepts there.
struct TextCase {
    const char* Name;
    std::string Given;
    std::string Expected;
};

class PageLanguageTest : public testing::TestWithParam<TextCase> { };

TEST_P(PageLanguageTest, IsALanguageTagOrEnglish)
{
    GalleryOptions options;
    options.Web.Language = GetParam().Given;
    EXPECT_EQ(pageLanguage(options), GetParam().Expected);
}

// A refused value is replaced as a whole and never repaired: "de-" gives "en", not "de". The value
// with the quote is the one that would otherwise end the lang attribute and add an onload handler
// to the html element.
INSTANTIATE_TEST_SUITE_P(Cases, PageLanguageTest,
    testing::Values(TextCase { "TheDefault", "en", "en" }, TextCase { "ARegion", "de-CH", "de-CH" },
        TextCase { "AScriptAndARegion", "zh-Hant-TW", "zh-Hant-TW" }, TextCase { "Empty", "", "en" },
        TextCase { "AQuoteThatWouldEndTheAttribute", "en\" onload=\"x", "en" }, TextCase { "ABlank", "de CH", "en" },
        TextCase { "LeadingHyphen", "-de", "en" }, TextCase { "TrailingHyphen", "de-", "en" },
        TextCase { "LongerThanAnyTag", std::string(36, 'a'), "en" }),
    [](const testing::TestParamInfo<TextCase>& paramInfo) { return std::string(paramInfo.param.Name); });

class SiteAddressTest : public testing::TestWithParam<TextCase> { };

TEST_P(SiteAddressTest, IsAWebAddressEndingInASlashOrNothing)
{
    GalleryOptions options;
    options.Web.BaseUrl = GetParam().Given;
    EXPECT_EQ(siteAddress(options), GetParam().Expected);
}

// An accepted address comes back unchanged except for a slash added where it is missing, so a page
// name can be appended directly. Everything refused becomes the empty string, the same answer as
// for an address that was never set.
INSTANTIATE_TEST_SUITE_P(Cases, SiteAddressTest,
    testing::Values(TextCase { "NotSet", "", "" },
        TextCase { "HttpsGetsItsSlash", "https://example.org/holiday", "https://example.org/holiday/" },
        TextCase { "HttpWithItsSlash", "http://example.org/", "http://example.org/" },
        TextCase { "NoHost", "https://", "" }, TextCase { "AScriptAddress", "javascript:alert(1)", "" },
        TextCase { "AFileAddress", "file:///home/ann/site", "" },
        TextCase { "AQuote", "https://example.org/\"><script>", "" },
        TextCase { "ABlank", "https://example.org/my site", "" },
        TextCase { "AControlCharacter", "https://example.org/\x01", "" }),
    [](const testing::TestParamInfo<TextCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(SharingTagsTest, AnAlbumPageHasNoPictureOfItsOwnAndNothingWithoutAnAddress)
{
    // Without a site address no absolute link can be formed, so the whole list is empty even
    // though a title and a page name are given.
    EXPECT_TRUE(sharingTags("", "Title", "index.html", "").empty());
    // The empty last argument stands for no picture: there is no og:image tag, and the card is
    // "summary". The vectors are compared in order, so moving a tag fails the test too.
    EXPECT_EQ(sharingTags("https://example.org/", "Urlaub <2026>", "index_2.html", ""),
        (std::vector<std::string> { "<meta property=\"og:type\" content=\"website\">",
            "<meta property=\"og:title\" content=\"Urlaub &lt;2026&gt;\">",
            "<meta property=\"og:url\" content=\"https://example.org/index_2.html\">",
            "<meta name=\"twitter:card\" content=\"summary\">" }));
}

} // namespace
} // namespace lumigal
