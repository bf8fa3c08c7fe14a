// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lumigal {

/// The Windows-1252 byte of a Unicode code point, or -1 when the code page has none (U+0081,
/// U+008D, U+008F, U+0090 and U+009D are not in it).
int windows1252Byte(char32_t codePoint);

/// Walks UTF-8 text as Windows-1252 would hold it: onByte(b) for every character the code page
/// has (and for every byte that is not part of valid UTF-8, taken as a Windows-1252 byte),
/// onOther(cp) for every other character.
template <typename OnByte, typename OnOther>
void forEachWindows1252(std::string_view utf8, OnByte&& onByte, OnOther&& onOther);

/// The Unicode character of a Windows-1252 byte; the five bytes the code page leaves undefined
/// give the C1 control character of the same number.
char32_t windows1252CodePoint(unsigned char byte);

/// Windows-1252 bytes as UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);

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

template <typename OnByte, typename OnOther>
void forEachWindows1252(std::string_view utf8, OnByte&& onByte, OnOther&& onOther)
{
    while (!utf8.empty()) {
        const auto first = static_cast<unsigned char>(utf8.front());
        if (first < 0x80) {
            onByte(first);
            utf8.remove_prefix(1);
            continue;
        }
        const Utf8Char c = decodeUtf8(utf8);
        if (c.Length == 0) {
            onByte(first);
            utf8.remove_prefix(1);
            continue;
        }
        const int byte = windows1252Byte(c.CodePoint);
        if (byte >= 0)
            onByte(static_cast<unsigned char>(byte));
        else
            onOther(c.CodePoint);
        utf8.remove_prefix(c.Length);
    }
}

} // namespace lumigal
