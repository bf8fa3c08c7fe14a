// SPDX-License-Identifier: MIT
#include "html/WebText.h"

#include <gtest/gtest.h>

#include <string>

namespace lumigal {
namespace {

struct WebTextCase {
    const char* Name;
    const char* Input;
    const char* Text;
    const char* Url;
    const char* Css;
};

class WebTextTest : public testing::TestWithParam<WebTextCase> { };

TEST_P(WebTextTest, EscapesForTextUrlsAndCss)
{
    EXPECT_EQ(web::text(GetParam().Input), GetParam().Text);
    EXPECT_EQ(web::url(GetParam().Input), GetParam().Url);
    EXPECT_EQ(web::cssString(GetParam().Input), GetParam().Css);
    // A path called plain must be its own link and its own text.
    EXPECT_EQ(web::isPlainUrl(GetParam().Input), GetParam().Input == std::string(GetParam().Url));
    if (web::isPlainUrl(GetParam().Input)) {
        EXPECT_EQ(web::text(GetParam().Input), GetParam().Input);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WebTextTest,
    testing::Values(
        WebTextCase { "Punctuation", "a-b_c.~d/e", "a-b_c.~d/e", "a-b_c.~d/e", "\"a\\2D b\\5F c\\2E \\7E d\\2F e\"" },
        WebTextCase { "MarkupCharacters", "<'&\">", "&lt;&#39;&amp;&quot;&gt;", "%3C%27%26%22%3E",
            "\"\\3C \\27 \\26 \\22 \\3E \"" },
        WebTextCase { "NonAsciiText", "\xE2\x82\xAC \xE4\xB8\xAD", "\xE2\x82\xAC \xE4\xB8\xAD", "%E2%82%AC%20%E4%B8%AD",
            "\"\xE2\x82\xAC \xE4\xB8\xAD\"" },
        // A byte that is not UTF-8 shows as its Windows-1252 character; the link keeps the byte.
        WebTextCase { "AByteThatIsNotUtf8", "\xFC.jpg", "\xC3\xBC.jpg", "%FC.jpg", "\"\xC3\xBC\\2E jpg\"" },
        WebTextCase { "AColonAndAControl", "a:b\x01", "a:b\xEF\xBF\xBD", "a%3Ab%01", "\"a\\3A b\\1 \"" },
        // Plain letters around what is escaped or read as characters, and a cut character.
        WebTextCase { "ACutCharacterBeforeALetter",
            "a\xC3"
            "b",
            "a\xC3\x83"
            "b",
            "a%C3b",
            "\"a\xC3\x83"
            "b\"" },
        WebTextCase { "DeleteBetweenLetters", "x\x7Fy", "x\xEF\xBF\xBDy", "x%7Fy", "\"x\\7F y\"" },
        WebTextCase { "LettersMarkupAndEuro", "a<b\xE2\x82\xAC", "a&lt;b\xE2\x82\xAC", "a%3Cb%E2%82%AC",
            "\"a\\3C b\xE2\x82\xAC\"" },
        // Plain runs between a C1 control, a byte read as one and a byte read as the euro sign.
        WebTextCase { "ControlsAndBytesBetweenPlainRuns", "Album 1/x\xC2\x85y\x81z\x80.jpg",
            "Album 1/x\xEF\xBF\xBDy\xEF\xBF\xBDz\xE2\x82\xAC.jpg", "Album%201/x%C2%85y%81z%80.jpg",
            "\"Album 1\\2F x\\85 y\\81 z\xE2\x82\xAC\\2E jpg\"" }),
    [](const testing::TestParamInfo<WebTextCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct LongTextCase {
    const char* Name;
    const char* Piece;
    const char* Text;
};

class WebLongTextTest : public testing::TestWithParam<LongTextCase> { };

// Long texts are looked at many bytes at a time: what needs escaping is found at every place in
// them, at the start, the end and across the bytes looked at together.
TEST_P(WebLongTextTest, EscapesAPieceWhereverItStands)
{
    for (std::size_t before = 0; before <= 40; ++before) {
        const std::string front(before, 'a');
        const std::string back(40 - before, 'b');
        EXPECT_EQ(web::text(front + GetParam().Piece + back), front + GetParam().Text + back) << before;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WebLongTextTest,
    testing::Values(LongTextCase { "LessThan", "<", "&lt;" }, LongTextCase { "Apostrophe", "'", "&#39;" },
        LongTextCase { "Quote", "\"", "&quot;" }, LongTextCase { "Ampersand", "&", "&amp;" },
        LongTextCase { "GreaterThan", ">", "&gt;" }, LongTextCase { "Tab", "\t", "\t" },
        LongTextCase { "Control", "\x01", "\xEF\xBF\xBD" }, LongTextCase { "Delete", "\x7F", "\xEF\xBF\xBD" },
        LongTextCase { "MiddleDot", "\xC2\xB7", "\xC2\xB7" }, LongTextCase { "C1Control", "\xC2\x85", "\xEF\xBF\xBD" },
        LongTextCase { "ByteNotUtf8", "\xFC", "\xC3\xBC" },
        LongTextCase { "LastC1Control", "\xC2\x9F", "\xEF\xBF\xBD" },
        LongTextCase { "NoBreakSpace", "\xC2\xA0", "\xC2\xA0" },
        // Bytes that only look like a character are each read as the character they are alone.
        LongTextCase { "LeadByteAlone", "\xC3", "\xC3\x83" },
        LongTextCase { "OverlongForm", "\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC" },
        LongTextCase { "Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC" },
        LongTextCase { "ManyCharacters", "\xC3\xBC\xE2\x82\xAC\xE6\xBC\xA2\xE5\xAD\x97\xC3\xBC\xE2\x82\xAC\xE6\xBC\xA2",
            "\xC3\xBC\xE2\x82\xAC\xE6\xBC\xA2\xE5\xAD\x97\xC3\xBC\xE2\x82\xAC\xE6\xBC\xA2" },
        LongTextCase { "PlainPunctuation", "=;:!#%()[]{}*+,-./?@", "=;:!#%()[]{}*+,-./?@" }),
    [](const testing::TestParamInfo<LongTextCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
