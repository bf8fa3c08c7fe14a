// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumigal {

/// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

/// True when text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// Decodes one character at the front of text: its code point and length, or length 0 when the
/// first byte does not start a valid UTF-8 sequence.
struct Utf8Char {
    char32_t CodePoint = 0;
    std::size_t Length = 0;
};
Utf8Char decodeUtf8(std::string_view text);

/// One piece of text that need not be valid UTF-8: a whole character, or a single byte that
/// does not start a valid sequence (names on disk and old settings files hold such bytes).
struct Utf8Piece {
    std::string_view Bytes; ///< the character's bytes, or the one byte; never empty
    char32_t CodePoint = 0; ///< the character, or the lone byte's value when not Valid
    bool Valid = false;
};

/// The piece at the front of text, which must not be empty.
inline Utf8Piece frontUtf8Piece(std::string_view text)
{
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80)
        return { text.substr(0, 1), first, true };
    const Utf8Char c = decodeUtf8(text);
    if (c.Length == 0)
        return { text.substr(0, 1), first, false };
    return { text.substr(0, c.Length), c.CodePoint, true };
}

/// Calls onPiece(const Utf8Piece&) for every piece of text, front to back: every byte of text
/// lies in exactly one piece.
template <typename OnPiece> void forEachUtf8Piece(std::string_view text, OnPiece&& onPiece)
{
    while (!text.empty()) {
        const Utf8Piece piece = frontUtf8Piece(text);
        onPiece(piece);
        text.remove_prefix(piece.Bytes.size());
    }
}

} // namespace lumigal
