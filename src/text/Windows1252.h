// SPDX-License-Identifier: MIT
#pragma once

#include "text/Utf8.h"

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

template <typename OnByte, typename OnOther>
void forEachWindows1252(std::string_view utf8, OnByte&& onByte, OnOther&& onOther)
{
    forEachUtf8Piece(utf8, [&](const Utf8Piece& piece) {
        // A byte that is not UTF-8 is taken as it is; ASCII is its own byte.
        const int byte = !piece.Valid || piece.CodePoint < 0x80 ? static_cast<int>(piece.CodePoint)
                                                                : windows1252Byte(piece.CodePoint);
        if (byte >= 0)
            onByte(static_cast<unsigned char>(byte));
        else
            onOther(piece.CodePoint);
    });
}

} // namespace lumigal
