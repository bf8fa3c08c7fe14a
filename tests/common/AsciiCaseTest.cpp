// SPDX-License-Identifier: MIT
// Letter case and classes of ASCII only: the bytes beside the letters and digits and every byte
// of UTF-8 stay as they are and are of no class.
#include "common/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumigal;

namespace {

// Checks the ASCII helpers for folding case, comparing, classing bytes and trimming. Three tables
// feed parameterized tests, one case to a row, and the classes are checked in a loop over the 256
// byte values instead. The rows concentrate on the edges, where a range that is one too wide or a
// fold applied to a byte of UTF-8 would show.
struct FoldCase {
    const char* Name;
    std::string Text;
    std::string Lower;
    std::string Upper;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AsciiCaseFoldTest : public testing::TestWithParam<FoldCase> { };

TEST_P(AsciiCaseFoldTest, ChangesOnlyAsciiLetters)
{
    const FoldCase& c = GetParam();
    EXPECT_EQ(ascii::toLower(c.Text), c.Lower);
    // Folding keeps the length, so Lower and Upper must be as long as Text in each row; the index
    // runs over Text and is used for all three. The single-character functions are checked here,
    // and toUpper in that form only.
    for (std::size_t i = 0; i < c.Text.size(); ++i) {
        EXPECT_EQ(ascii::toLower(c.Text[i]), c.Lower[i]) << "byte " << i;
        EXPECT_EQ(ascii::toUpper(c.Text[i]), c.Upper[i]) << "byte " << i;
    }
}

// In ASCII the upper and lower case of a letter are 32 apart, and so are "@" and "`" as well as
// "[" and "{". A range one too wide would turn one neighbour into the other, which the third row
// would catch.
INSTANTIATE_TEST_SUITE_P(Texts, AsciiCaseFoldTest,
    testing::Values(FoldCase { "Empty", "", "", "" },
        FoldCase { "MixedLetters", "Beach.JPG", "beach.jpg", "BEACH.JPG" },
        // The neighbours of the letters in the table: "@" "[" "`" "{".
        FoldCase { "BytesNextToTheLetters", "@AZ[`az{", "@az[`az{", "@AZ[`AZ{" },
        FoldCase { "DigitsAndSigns", "_~-.0123456789", "_~-.0123456789", "_~-.0123456789" },
        // "Ü", "ü" and a byte that is not UTF-8: never folded, never broken.
        FoldCase { "NonAsciiBytesStay", "\xC3\x9C\xC3\xBC\xFFi", "\xC3\x9C\xC3\xBC\xFFi", "\xC3\x9C\xC3\xBC\xFFI" }),
    [](const testing::TestParamInfo<FoldCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct CompareCase {
    const char* Name;
    std::string Text;
    std::string Other;
    bool Equal;
    bool EndsWith; ///< Text ends with Other
};

void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AsciiCaseCompareTest : public testing::TestWithParam<CompareCase> { };

TEST_P(AsciiCaseCompareTest, ComparesWithoutRegardToAsciiCase)
{
    const CompareCase& c = GetParam();
    // Equality is asked in both directions, as the result must not depend on which text comes
    // first. The test for the end is not symmetric and is asked once.
    EXPECT_EQ(ascii::equalsIgnoringCase(c.Text, c.Other), c.Equal);
    EXPECT_EQ(ascii::equalsIgnoringCase(c.Other, c.Text), c.Equal);
    EXPECT_EQ(ascii::endsWithIgnoringCase(c.Text, c.Other), c.EndsWith);
}

// In UTF-8 the last bytes of "Ü" and "ü" are 9C and BC, which differ by 32 just like a letter and
// its other case, and so do "[" and "{". Comparing with that bit ignored would wrongly match both
// pairs. With ".gif" and "a.gif" the end is longer than the text, where 4 minus 5 would wrap
// around in an unsigned length.
INSTANTIATE_TEST_SUITE_P(Pairs, AsciiCaseCompareTest,
    testing::Values(CompareCase { "SameText", "Main", "Main", true, true },
        CompareCase { "OtherCase", "OuputFile", "ouputfile", true, true },
        CompareCase { "BothEmpty", "", "", true, true },
        CompareCase { "ASuffixInOtherCase", "Beach.JPEG", ".jpeg", false, true },
        CompareCase { "LongerThanTheText", ".gif", "a.gif", false, false },
        CompareCase { "NotAtTheEnd", "a.gif.png", ".gif", false, false },
        CompareCase { "OnlyAsciiLettersMatch", "\xC3\x9C", "\xC3\xBC", false, false },
        CompareCase { "NeighboursOfTheLettersDiffer", "[", "{", false, false },
        CompareCase { "EmptyEnd", "x", "", false, true }),
    [](const testing::TestParamInfo<CompareCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// Every byte is classed: the letters and digits, and nothing beside them, UTF-8 bytes included.
TEST(AsciiCaseClassTest, ClassesOnlyAsciiLettersAndDigits)
{
    // The counter is an int because a char cannot hold 256, so the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        // Where char is signed, the bytes from 128 up become negative here: C3 is -61. The
        // expected values are therefore worked out from the int.
        const char c = static_cast<char>(byte);
        const bool digit = byte >= '0' && byte <= '9';
        const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        EXPECT_EQ(ascii::isDigit(c), digit) << byte;
        EXPECT_EQ(ascii::isLetter(c), letter) << byte;
        EXPECT_EQ(ascii::isLetterOrDigit(c), digit || letter) << byte;
    }
}

struct TrimCase {
    const char* Name;
    std::string Text;
    std::string Blanks; ///< empty: ASCII white space
    std::string Trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AsciiCaseTrimTest : public testing::TestWithParam<TrimCase> { };

TEST_P(AsciiCaseTrimTest, DropsTheBlanksAtBothEndsOnly)
{
    const TrimCase& c = GetParam();
    // An empty Blanks selects the overload with the default set, so no row can ask for trimming
    // with an empty set of blanks.
    EXPECT_EQ(c.Blanks.empty() ? ascii::trimmed(c.Text) : ascii::trimmed(c.Text, c.Blanks), c.Trimmed);
}

// In the row "OnlyTheBlanksGiven" the text starts with a form feed and ends with a line feed.
// Neither is in the given set, so nothing is removed, not even the carriage return just before the
// end. The no-break space is written in separate literals because the "a" after it would otherwise
// be read as another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Texts, AsciiCaseTrimTest,
    testing::Values(TrimCase { "Empty", "", "", "" }, TrimCase { "OnlyWhiteSpace", " \t\r\n\f\v", "", "" },
        TrimCase { "InnerBlanksStay", "\t a  b \r\n", "", "a  b" },
        // A no-break space in UTF-8 is no ASCII white space.
        TrimCase { "NoBreakSpaceStays",
            "\xC2\xA0"
            "a\xC2\xA0",
            "",
            "\xC2\xA0"
            "a\xC2\xA0" },
        TrimCase { "OnlyTheBlanksGiven", "\f a \r\n", " \t\r", "\f a \r\n" },
        TrimCase { "TheBlanksGivenAtBothEnds", "\r\t a=b \r", " \t\r", "a=b" }),
    [](const testing::TestParamInfo<TrimCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
