// SPDX-License-Identifier: MIT
#include "search/Wildcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumigal {
namespace {

TEST(WildcardTest, MatchesWholeNamesWithoutRegardToAsciiCase)
{
    EXPECT_TRUE(wildcardMatch("*.jpg", "Beach.JPG"));
    // A star may stand for nothing at all, so the bare extension matches.
    EXPECT_TRUE(wildcardMatch("*.jpg", ".jpg"));
    EXPECT_FALSE(wildcardMatch("*.jpg", "a.jpeg"));
    EXPECT_FALSE(wildcardMatch("*.jpg", "a.jpg.txt"));
    EXPECT_TRUE(wildcardMatch("a?c*", "abcdef"));
    EXPECT_FALSE(wildcardMatch("a?c", "ac"));
    EXPECT_TRUE(wildcardMatch("*", ""));
    // The stars take "xx", "xx" and "xxb" in turn. The last one has to run past the second "b" to
    // reach the closing "c".
    EXPECT_TRUE(wildcardMatch("*a*b*c", "xxaxxbxxbc"));
    // The pattern has to reach the end of the name, and here two more bytes follow the extension.
    EXPECT_FALSE(wildcardMatch("*.jpg", "\xC3\xBC.JPG\xC3\xBC"));
    EXPECT_FALSE(wildcardMatch("\xC3\xBC*", "\xC3\x9C")); // only ASCII letters fold
}

struct WildcardCase {
    const char* Label;
    const char* Pattern;
    const char* Name;
    bool Matches;
};

// Every case runs through the general matcher and through the prepared pattern, whose "*.ext"
// form takes a suffix shortcut: both must agree.
class WildcardPathsTest : public testing::TestWithParam<WildcardCase> { };

// The two messages tell which of the matchers went wrong when a case fails.
TEST_P(WildcardPathsTest, FastAndGeneralPathsAgree)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(wildcardMatch(c.Pattern, c.Name), c.Matches) << "general path";
    EXPECT_EQ(CompiledWildcard(c.Pattern).matches(c.Name), c.Matches) << "prepared pattern";
}

// The name "jpg" is shorter than the suffix ".jpg", so a suffix comparison has to check the length
// first. "*.j?g" and "**.gif" would fail as plain suffixes, since "?" and the second star are not
// literal text; square brackets are.
INSTANTIATE_TEST_SUITE_P(Cases, WildcardPathsTest,
    testing::Values(WildcardCase { "ExtensionFoldsCase", "*.jpg", "Beach.JPG", true },
        WildcardCase { "UpperCasePatternFoldsCase", "*.JPG", "beach.jpg", true },
        WildcardCase { "EmptyStem", "*.jpg", ".jpg", true },
        WildcardCase { "ExtensionWithoutItsDot", "*.jpg", "jpg", false },
        WildcardCase { "LongerExtension", "*.jpg", "a.jpeg", false },
        WildcardCase { "FurtherExtension", "*.jpg", "a.jpg.txt", false },
        WildcardCase { "ExtensionRepeatedWithoutADot", "*.jpg", "a.jpgjpg", false },
        WildcardCase { "LastLetterFoldsCase", "*a", "A", true },
        WildcardCase { "NonAsciiExtension", "*.\xC3\xA9", "x.\xC3\xA9", true },
        WildcardCase { "NonAsciiExtensionKeepsCase", "*.\xC3\xA9", "x.\xC3\x89", false },
        WildcardCase { "StarMatchesNothing", "*", "", true },
        WildcardCase { "StarMatchesAnything", "*", "anything", true },
        WildcardCase { "QuestionMarkInTheExtension", "*.j?g", "a.JPG", true },
        WildcardCase { "QuestionMarkTakesOneCharacter", "*.j?g", "a.jpeg", false },
        WildcardCase { "PrefixFoldsCase", "a*.jpg", "A1.jpg", true },
        WildcardCase { "OtherPrefix", "a*.jpg", "b1.jpg", false },
        WildcardCase { "DoubledStar", "**.gif", "x.GIF", true },
        WildcardCase { "QuestionMarkNeedsACharacter", "?", "", false },
        WildcardCase { "BracketsAreLiteral", "*[1].png", "a[1].PNG", true }),
    [](const testing::TestParamInfo<WildcardCase>& paramInfo) { return std::string(paramInfo.param.Label); });

TEST(WildcardTest, ListingOrderFoldsCaseAndBreaksTiesByBytes)
{
    std::vector<std::string> names { "b", "_x", "B", "a.jpg", "A", "a", "Z", "a-b" };
    // std::sort does not keep equal elements in place, so only the tie-break by bytes gives "A"
    // and "a" a fixed order.
    std::sort(
        names.begin(), names.end(), [](const std::string& l, const std::string& r) { return listingOrderLess(l, r); });
    // "A" (0x41) comes before "a" (0x61) by the tie-break, and "-" (0x2D) puts "a-b" before
    // "a.jpg" with its "." (0x2E). "_" (0x5F) comes after "Z" (0x5A) but would come before "z"
    // (0x7A), so letters have to be folded to upper case for this order.
    EXPECT_EQ(names, (std::vector<std::string> { "A", "a", "a-b", "a.jpg", "B", "b", "Z", "_x" }));
}

} // namespace
} // namespace lumigal
