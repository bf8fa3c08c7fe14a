// SPDX-License-Identifier: MIT
#include "text/Windows1252.h"

namespace lumigal {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char32_t HighControlRange[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};
} // namespace

int windows1252Byte(char32_t codePoint)
{
    // Outside 0x80 to 0x9F the code page agrees with Unicode, so the number is the byte.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // U+2122 stands at index 25 and gives 0x99. U+0080 to U+009F get this far too, match nothing
    // and end at -1.
    for (int i = 0; i < 32; ++i)
        if (HighControlRange[i] != 0 && HighControlRange[i] == codePoint)
            return 0x80 + i;
    return -1;
}

char32_t windows1252CodePoint(unsigned char byte)
{
    // An unassigned byte such as 0x81 becomes U+0081, which windows1252Byte does not turn back.
    if (byte >= 0x80 && byte <= 0x9F && HighControlRange[byte - 0x80] != 0)
        return HighControlRange[byte - 0x80];
    return byte;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only an estimate: U+20AC takes three bytes, and the string grows when needed.
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, windows1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

} // namespace lumigal
