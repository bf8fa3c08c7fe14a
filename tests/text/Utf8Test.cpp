// SPDX-License-Identifier: MIT
// Text that need not be valid UTF-8, walked a character or a stray byte at a time.
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace lumigal;

namespace {

// A piece as the tests write it: its bytes, and its code point or "!" for a stray byte.
std::string describe(const Utf8Piece& piece)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : piece.Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The high half comes first, so byte 0xE9 gives "E9".
        text += Hex[byte >> 4];
        text += Hex[byte & 0xF];
    }
    if (!piece.Valid)
        return text + "!";
    // The longest text, "=U+10FFFF", needs ten bytes with its NUL.
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "=U+%04X", static_cast<unsigned>(piece.CodePoint));
    return text + codePoint;
}

struct WalkCase {
    const char* Name;
    std::string Text;
    // The pieces expected, in order, in the form describe() gives them.
    std::vector<std::string> Pieces;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Utf8WalkTest : public testing::TestWithParam<WalkCase> { };

TEST_P(Utf8WalkTest, SplitsIntoCharactersAndStrayBytes)
{
    const WalkCase& c = GetParam();
    std::vector<std::string> pieces;
    std::string joined;
    forEachUtf8Piece(c.Text, [&](const Utf8Piece& piece) {
        pieces.push_back(describe(piece));
        joined += piece.Bytes;
        // A stray byte's code point is the byte itself.
        if (!piece.Valid) {
            EXPECT_EQ(piece.CodePoint, static_cast<unsigned char>(piece.Bytes.front()));
        }
    });
    EXPECT_EQ(pieces, c.Pieces);
    EXPECT_EQ(joined, c.Text); // every byte in exactly one piece
    // The check of a whole text must agree with the walk: it is valid exactly when no piece
    // carries the "!" of a stray byte.
    EXPECT_EQ(isValidUtf8(c.Text),
        std::ranges::none_of(pieces, [](const std::string& piece) { return piece.back() == '!'; }));
}

// A sequence that breaks off or is not allowed falls apart into single stray bytes: "\xE2\x82" at
// the end gives "E2!" and "82!", not one piece. The same holds for the overlong form of "/" (C0
// AF), the surrogate U+D800 (ED A0 80) and U+110000 (F4 90 80 80), one past the last code point.
// Some literals are split in two because an "a" right after "\x80" would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8WalkTest,
    testing::Values(WalkCase { "Empty", "", {} }, WalkCase { "Ascii", "a\x7F", { "61=U+0061", "7F=U+007F" } },
        WalkCase { "EveryLength", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",
            { "C3BC=U+00FC", "E282AC=U+20AC", "F09F9880=U+1F600" } },
        WalkCase { "LatinOneByte", "caf\xE9", { "63=U+0063", "61=U+0061", "66=U+0066", "E9!" } },
        WalkCase { "AStrayByteAfterAWordOfAscii", "abcdefgh\xE9",
            { "61=U+0061", "62=U+0062", "63=U+0063", "64=U+0064", "65=U+0065", "66=U+0066", "67=U+0067", "68=U+0068",
                "E9!" } },
        WalkCase { "LoneContinuationByte",
            "\x80"
            "a",
            { "80!", "61=U+0061" } },
        WalkCase { "CutOffAtTheEnd", "a\xE2\x82", { "61=U+0061", "E2!", "82!" } },
        WalkCase { "BrokenBeforeAnAsciiByte",
            "\xC3"
            "a",
            { "C3!", "61=U+0061" } },
        WalkCase { "OverlongForm", "\xC0\xAF", { "C0!", "AF!" } },
        WalkCase { "Surrogate", "\xED\xA0\x80", { "ED!", "A0!", "80!" } },
        WalkCase { "BeyondTheLastCodePoint", "\xF4\x90\x80\x80", { "F4!", "90!", "80!", "80!" } },
        WalkCase { "C1ControlIsACharacter", "\xC2\x85", { "C285=U+0085" } }),
    [](const testing::TestParamInfo<WalkCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(Utf8, AppendedCodePointsDecodeAgain)
{
    // Most of these sit where the length changes: U+07FF is the last code point of two bytes,
    // U+0800 the first of three, U+10000 the first of four and U+10FFFF the last of all. U+FFFD
    // must decode as an ordinary character.
    for (const char32_t codePoint : { U'\0', U'A', U'\u00FC', U'\u07FF', U'\u0800', U'\u20AC', U'\uFFFD', U'\U00010000',
             U'\U0001F600', U'\U0010FFFF' }) {
        std::string text;
        appendUtf8(text, codePoint);
        const Utf8Char decoded = decodeUtf8(text);
        EXPECT_EQ(decoded.CodePoint, codePoint);
        // The decoder must use up exactly the bytes that were appended.
        EXPECT_EQ(decoded.Length, text.size());
    }
}

} // namespace
