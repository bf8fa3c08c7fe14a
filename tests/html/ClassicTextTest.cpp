// SPDX-License-Identifier: MIT
#include "html/ClassicText.h"
#include "text/Windows1252.h"

#include <gtest/gtest.h>

using namespace lumigal;

namespace {

// Checks how file names and texts become the HTML of pages kept in Windows-1252, and how paths
// become links. Most checks are tables of cases run by a parameterized test, and each case's name
// becomes part of the test's name, so names within a table must be unique and made of letters,
// digits or underscores. The functions are also held against each other: encodeHtml must agree
// with htmlReference for the characters of the code page, and a path that isPlainLinkPath accepts
// must pass through escapeName and appendUrl unchanged.
struct EncodeCase {
    const char* name;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by the namespace of its argument, so it must stay beside the struct.
// Without it a failure would print the case as raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncodeHtmlTest : public testing::TestWithParam<EncodeCase> { };

TEST_P(EncodeHtmlTest, EncodesAsTheTableSays)
{
    EXPECT_EQ(encodeHtml(GetParam().input), GetParam().expected);
}

// Valid UTF-8 is read as characters first: C5 82 gives (5 << 6) | 2 = 322, which has no
// Windows-1252 byte and so becomes &#322;. A byte that starts no valid sequence is taken as its
// Windows-1252 character, so a lone FC gives &uuml;. Literals such as "a\xC2\xA0" "b" are split
// because a hex escape would otherwise swallow the letter b.
INSTANTIATE_TEST_SUITE_P(Texts, EncodeHtmlTest,
    testing::Values(EncodeCase { "EmptyStaysEmpty", "", "" },
        EncodeCase { "PlainAsciiUnchanged", "Nice images 2024, it's 'quoted'", "Nice images 2024, it's 'quoted'" },
        EncodeCase { "MarkupAtBothEnds", "<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;" },
        EncodeCase { "ControlsTabsAndBreaksStay", "a\tb\r\nc\x01", "a\tb\r\nc\x01" },
        EncodeCase { "DeleteIsNumeric", "\x7f", "&#127;" },
        EncodeCase { "ReferenceTypedByUserShownLiterally", "&amp;", "&amp;amp;" },
        EncodeCase { "PathWithUmlaut", "/home/ann/Z\xC3\xBCrich", "/home/ann/Z&uuml;rich" },
        EncodeCase { "NoBreakSpaceNamed",
            "a\xC2\xA0"
            "b",
            "a&nbsp;b" },
        EncodeCase { "DiaeresisHasItsOwnName", "\xC2\xA8", "&die;" },
        EncodeCase { "EuroFromItsUnicodeCharacter", "\xE2\x82\xAC", "&euro;" },
        EncodeCase { "NumericFormsKeptForNamedCharacters", "\xE2\x80\x9A\xC6\x92\xCB\x86", "&#130;&#131;&#136;" },
        EncodeCase { "UnassignedControlCharacterNumeric", "\xC2\x81\xC2\x9D", "&#129;&#157;" },
        EncodeCase { "OutsideTheCodePageAsCodePoint", "\xC5\x82 \xF0\x9F\x98\x80", "&#322; &#128512;" },
        EncodeCase { "InvalidUtf8ByteTakenAsWindows1252", "Z\xFCrich \x80", "Z&uuml;rich &euro;" },
        EncodeCase { "TruncatedSequenceTakenByteByByte", "\xC3", "&Atilde;" }),
    [](const testing::TestParamInfo<EncodeCase>& paramInfo) { return paramInfo.param.name; });

// The total fits the four markup characters, byte 127 and the upper half of the code page: 4 + 1 +
// 128 = 133. A null result means that the byte stands for itself.
TEST(HtmlReference, CoversExactly133Bytes)
{
    int replaced = 0;
    for (int byte = 0; byte < 256; ++byte)
        if (htmlReference(static_cast<unsigned char>(byte)))
            ++replaced;
    EXPECT_EQ(replaced, 133);
}

TEST(HtmlReference, MatchesLandmarksOfTheTable)
{
    const std::pair<unsigned char, const char*> landmarks[] = { { 34, "&quot;" }, { 38, "&amp;" }, { 60, "&lt;" },
        { 62, "&gt;" }, { 127, "&#127;" }, { 128, "&euro;" }, { 132, "&bdquo;" }, { 142, "&#142;" }, { 152, "&tilde;" },
        { 159, "&Yuml;" }, { 160, "&nbsp;" }, { 168, "&die;" }, { 173, "&shy;" }, { 191, "&iquest;" },
        { 192, "&Agrave;" }, { 215, "&times;" }, { 223, "&szlig;" }, { 247, "&divide;" }, { 255, "&yuml;" } };
    // EXPECT_STREQ compares the characters, not the pointers, and reports a null reference as a
    // difference. The byte is printed as an int, since an unsigned char would show as a character.
    for (const auto& [byte, reference] : landmarks)
        EXPECT_STREQ(htmlReference(byte), reference) << "byte " << int(byte);
    EXPECT_EQ(htmlReference('\''), nullptr);
    EXPECT_EQ(htmlReference(' '), nullptr);
}

TEST(HtmlReference, EveryUnicodeCharacterOfTheCodePageEncodesLikeItsByte)
{
    // Each Windows-1252 character arriving as UTF-8 must give the same reference as its byte.
    for (char32_t cp = 0x80; cp < 0x2200; ++cp) {
        // A negative result means that the code page lacks the character. The loop ends at 0x2200
        // because the highest character of Windows-1252 is the trade mark sign, U+2122.
        const int byte = windows1252Byte(cp);
        if (byte < 0)
            continue;
        std::string utf8;
        // Two bytes hold code points up to 0x7FF, and three hold the rest of the loop's range. For
        // the euro sign, 0x20AC, the bytes are E0 | 2 = E2, 80 | 02 = 82 and 80 | 2C = AC.
        if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        EXPECT_EQ(encodeHtml(utf8), htmlReference(static_cast<unsigned char>(byte)))
            << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(PageText, NamesConvertToTheCodePageAndReferenceTheRest)
{
    // Unlike encodeHtml, escapeName writes the code page's own byte where there is one, FC and 80
    // here, and keeps numeric references for characters without one.
    EXPECT_EQ(escapeName("Z\xC3\xBCrich \xE2\x82\xAC"), "Z\xFCrich \x80");
    EXPECT_EQ(escapeName("\xC5\x82\xC2\x81"), "&#322;&#129;");
    EXPECT_EQ(escapeName("raw \xFC byte"), "raw \xFC byte");
}

struct EscapeCase {
    const char* name;
    std::string input;
    std::string asName;
    std::string asUrl;
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EscapeTest : public testing::TestWithParam<EscapeCase> { };

TEST_P(EscapeTest, NamesAndUrlsCannotChangeTheMarkup)
{
    EXPECT_EQ(escapeName(GetParam().input), GetParam().asName);
    EXPECT_EQ(escapeUrl(GetParam().input), GetParam().asUrl);
}

// Percent-encoding has to come before the references are made, or the # of &#322; would itself
// turn into %23. A colon before the first slash would read as a scheme, so c:/x.jpg gets ./ in
// front, while a/b:c.jpg needs nothing. Blanks are encoded only at the ends, where browsers strip
// them. Bytes that are not UTF-8 are percent-encoded, because a browser would otherwise decode
// them as page text and ask for a different name.
INSTANTIATE_TEST_SUITE_P(Names, EscapeTest,
    testing::Values(EscapeCase { "PlainNameUnchanged", "2001/summer/beach 1.jpg", "2001/summer/beach 1.jpg",
                        "2001/summer/beach 1.jpg" },
        EscapeCase {
            "MarkupCharacters", "a&b<c>\"d'.jpg", "a&amp;b&lt;c&gt;&quot;d'.jpg", "a&amp;b&lt;c&gt;&quot;d'.jpg" },
        EscapeCase { "UrlCharactersOnlyEncodedInLinks", "100%#1?.png", "100%#1?.png", "100%25%231%3F.png" },
        EscapeCase { "PercentEncodingBeforeEntities", "%&", "%&amp;", "%25&amp;" },
        EscapeCase { "Windows1252AfterEntitiesNotEscapedAgain", "\xC3\xBC\xE2\x82\xAC\xC5\x82&", "\xFC\x80&#322;&amp;",
            "\xFC\x80&#322;&amp;" },
        EscapeCase { "SchemeLikeNameStaysAPath", "javascript:void(0).jpg", "javascript:void(0).jpg",
            "./javascript:void(0).jpg" },
        EscapeCase { "ColonBeforeTheFirstSlashOnly", "c:/x.jpg", "c:/x.jpg", "./c:/x.jpg" },
        EscapeCase { "ColonInALaterSegment", "a/b:c.jpg", "a/b:c.jpg", "a/b:c.jpg" },
        EscapeCase { "AbsolutePathWithColon", "/pics/a:b.jpg", "/pics/a:b.jpg", "/pics/a:b.jpg" },
        EscapeCase { "BlanksAtTheEnds", " \ta b.jpg \n", " \ta b.jpg \n", "%20%09a b.jpg%20%0A" },
        EscapeCase { "ControlBytesAndBackslash", "a\x01\x7F\\b.jpg", "a\x01\x7F\\b.jpg", "a%01%7F%5Cb.jpg" },
        EscapeCase { "BytesThatAreNotUtf8", "caf\xE9\xFF.jpg", "caf\xE9\xFF.jpg", "caf%E9%FF.jpg" },
        EscapeCase { "C1ControlsAsTheirUtf8BytesInLinks", "a\xC2\x80\xC2\x85\xC2\x9F\xC2\xA0.jpg",
            "a&#128;&#133;&#159;\xA0.jpg", "a%C2%80%C2%85%C2%9F\xA0.jpg" }),
    [](const testing::TestParamInfo<EscapeCase>& paramInfo) { return paramInfo.param.name; });

TEST(AppendUrl, APrefixStartsTheLinkAndKeepsItsScheme)
{
    // With a prefix the path no longer starts the link, so its colon needs no ./ in front, but its
    // last blank still ends the link and is encoded.
    std::string url;
    appendUrl(url, "file:///my pics/", "javascript:x.jpg ");
    EXPECT_EQ(url, "file:///my pics/javascript:x.jpg%20");
    // appendUrl adds to what the string already holds, so it is emptied before the second link.
    url.clear();
    appendUrl(url, "", " a.jpg");
    EXPECT_EQ(url, "%20a.jpg");
}

struct PlainPathCase {
    const char* name;
    std::string path;
    bool afterPrefix;
    bool plain;
};

void PrintTo(const PlainPathCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlainLinkPathTest : public testing::TestWithParam<PlainPathCase> { };

// A path called plain must come out of both escapings unchanged, and the escaped prefix must be
// what appendUrl puts before any path.
TEST_P(PlainLinkPathTest, PlainOnlyWhenBothEscapingsLeaveThePathAsItIs)
{
    const PlainPathCase& c = GetParam();
    // The # makes a prefix that cannot stand raw in a link, so the checks below compare with
    // escapeUrlPrefix and not with the prefix itself.
    const std::string prefix = c.afterPrefix ? "file:///my #pics/" : "";
    std::string url;
    appendUrl(url, prefix, c.path);
    EXPECT_EQ(isPlainLinkPath(c.path, c.afterPrefix), c.plain);
    EXPECT_EQ(url.substr(0, escapeUrlPrefix(prefix).size()), escapeUrlPrefix(prefix));
    // Only the promise made by true is checked: such a path may be copied without escaping.
    // Nothing more is asked of a path that is not called plain.
    if (c.plain) {
        EXPECT_EQ(escapeName(c.path), c.path);
        EXPECT_EQ(url, escapeUrlPrefix(prefix) + c.path);
    }
}

// A leading blank or a scheme-like start matters only without a prefix, so those paths appear
// twice with opposite answers. A trailing blank is never plain, since it ends the link either way.
INSTANTIATE_TEST_SUITE_P(Paths, PlainLinkPathTest,
    testing::Values(PlainPathCase { "AsciiPathWithBlank", "Album 01/day_001/IMG_0001.jpg", false, true },
        PlainPathCase { "AsciiPathAfterPrefix", "Album 01/IMG_0001.jpg", true, true },
        PlainPathCase { "EmptyPath", "", false, false }, PlainPathCase { "MarkupCharacter", "a&b.jpg", false, false },
        PlainPathCase { "QuoteCharacter", "a\"b.jpg", true, false },
        PlainPathCase { "UrlCharacter", "100%.jpg", false, false },
        PlainPathCase { "NonAscii", "Z\xC3\xBCrich.jpg", false, false },
        PlainPathCase { "ControlByte", "a\x01.jpg", true, false },
        PlainPathCase { "LeadingBlank", " a.jpg", false, false },
        PlainPathCase { "LeadingBlankAfterPrefix", " a.jpg", true, true },
        PlainPathCase { "TrailingBlank", "a.jpg ", true, false },
        PlainPathCase { "SchemeLike", "javascript:x.jpg", false, false },
        PlainPathCase { "SchemeLikeAfterPrefix", "javascript:x.jpg", true, true },
        PlainPathCase { "ColonInALaterSegment", "a/b:c.jpg", false, true }),
    [](const testing::TestParamInfo<PlainPathCase>& paramInfo) { return paramInfo.param.name; });

} // namespace
