// SPDX-License-Identifier: MIT
#include "settings/IniValues.h"
#include "text/Windows1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumigal::ini {
namespace {

// Feeds raw setting texts to the conversion functions and compares the results. textValue trims,
// removes quotes, brings the text to UTF-8 and cuts it, while numberValue yields a whole 32-bit
// number or nothing. Tables drive these two, and each case name becomes part of a test name, so it
// must be unique in its table and hold only letters, digits and underscores. The single tests at
// the end cover oneLineValue and the UTF-8 check.
struct TextCase {
    const char* Name;
    std::string Raw;
    std::string Expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TextValueTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(TextValueTest, ReadsAsText)
{
    EXPECT_EQ(textValue(GetParam().Raw), GetParam().Expected);
}

// The string constructor can repeat only a single char, not a character of two bytes such as C3
// BC.
std::string repeated(const std::string& piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Valid UTF-8 is kept. Otherwise the whole text is read as Windows-1252, so 80 becomes the euro
// sign and the overlong pair C0 AF becomes two characters. The limit counts characters, not bytes:
// 1100 two-byte characters are cut to 1023, which take 2046 bytes. Quotes go only as a matching
// outer pair and after trimming, so blanks inside them survive. Literals are split before an e
// because it would count as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(Values, TextValueTest,
    ::testing::Values(TextCase { "Plain", "abc", "abc" }, TextCase { "BlanksTrimmed", " \t abc d \t ", "abc d" },
        TextCase { "Empty", "", "" }, TextCase { "OnlyBlanks", "   ", "" },
        TextCase { "DoubleQuotesRemoved", "\" spaced \"", " spaced " },
        TextCase { "SingleQuotesRemoved", " 'single' ", "single" },
        TextCase { "MismatchedQuotesKept", "\"mixed'", "\"mixed'" },
        TextCase { "InnerQuotesKept", "a \"b\" c", "a \"b\" c" }, TextCase { "LoneQuoteKept", "\"", "\"" },
        TextCase { "EmptyQuotes", "\"\"", "" },
        TextCase { "Utf8Kept",
            "Gr\xC3\xBC\xC3\x9F"
            "e",
            "Gr\xC3\xBC\xC3\x9F"
            "e" },
        TextCase { "Windows1252Converted",
            "Gr\xFC\xDF"
            "e \x80 \x93x\x94",
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D" },
        TextCase { "UndefinedByteIsC1Control", "\x81", "\xC2\x81" },
        TextCase { "OverlongUtf8IsNotUtf8", "\xC0\xAF", "\xC3\x80\xC2\xAF" },
        TextCase { "LongValueCut", std::string(5000, 'a'), std::string(1023, 'a') },
        TextCase { "LongUtf8CutByCharacters", repeated("\xC3\xBC", 1100), repeated("\xC3\xBC", 1023) },
        TextCase { "LongWindows1252CutByCharacters", std::string(1100, '\xE9'), repeated("\xC3\xA9", 1023) }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

struct NumberCase {
    const char* Name;
    const char* Text;
    // Holds nullopt if the text is no number, which keeps that case apart from a real 0.
    std::optional<std::int32_t> Expected;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NumberValueTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberValueTest, ReadsAsNumber)
{
    EXPECT_EQ(numberValue(GetParam().Text), GetParam().Expected);
}

// A sign is accepted before decimals only, so -$10 is refused. The whole text must be a number:
// 12px does not read as 12. Hexadecimal values have to fit a positive 32-bit int as well:
// $7FFFFFFF is the largest, and $80000000 and 0xFFFFFFFF are refused instead of wrapping to
// negative numbers.
INSTANTIATE_TEST_SUITE_P(Values, NumberValueTest,
    ::testing::Values(NumberCase { "Decimal", "42", 42 }, NumberCase { "Negative", "-42", -42 },
        NumberCase { "PlusSign", "+7", 7 }, NumberCase { "LeadingZeros", "007", 7 }, NumberCase { "Zero", "0", 0 },
        NumberCase { "MinusZero", "-0", 0 }, NumberCase { "LeadingBlanks", "  12", 12 },
        NumberCase { "DollarHex", "$FF0000", 0xFF0000 }, NumberCase { "DollarHexLower", "$ff", 255 },
        NumberCase { "ZeroXHex", "0xFF0000", 0xFF0000 }, NumberCase { "ZeroBigXHex", "0X1f", 31 },
        NumberCase { "ShortestZeroXHex", "0x1", 1 }, NumberCase { "ZeroXAlone", "0x", std::nullopt },
        NumberCase { "DollarAlone", "$", std::nullopt }, NumberCase { "SignAlone", "-", std::nullopt },
        NumberCase { "Empty", "", std::nullopt }, NumberCase { "Word", "white", std::nullopt },
        NumberCase { "TrailingText", "12px", std::nullopt }, NumberCase { "InnerBlank", "1 2", std::nullopt },
        NumberCase { "SignedHex", "-$10", std::nullopt }, NumberCase { "BadHexDigit", "$FG", std::nullopt },
        NumberCase { "LargestInt", "2147483647", 2147483647 }, NumberCase { "TooLarge", "2147483648", std::nullopt },
        NumberCase { "SmallestInt", "-2147483648", INT32_MIN }, NumberCase { "TooSmall", "-2147483649", std::nullopt },
        NumberCase { "HugeDecimal", "99999999999999999999999", std::nullopt },
        NumberCase { "LargestHex", "$7FFFFFFF", 2147483647 }, NumberCase { "HexTooLarge", "$80000000", std::nullopt },
        NumberCase { "ZeroXAllBits", "0xFFFFFFFF", std::nullopt }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

TEST(OneLineValueTest, LineBreaksAndNulBecomeBlanks)
{
    // Each byte is replaced by one blank, so CR LF leaves two and the length stays 8.
    EXPECT_EQ(oneLineValue(std::string("a\r\nb\nc\0d", 8)), "a  b c d");
}

TEST(IsValidUtf8Test, RejectsSurrogatesAndTruncatedSequences)
{
    // The first sequence is U+1F600. The others would be the surrogate U+D800, a three-byte
    // character without its last byte, and U+110000, one past the last code point.
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(isValidUtf8("\xE2\x82"));
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
}

} // namespace
} // namespace lumigal::ini
