// SPDX-License-Identifier: MIT
#include "cli/ShownText.h"

#include "text/Utf8.h"

namespace lumigal::cli {

namespace {

void appendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    }
}

} // namespace

std::string shownText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    forEachUtf8Piece(text, [&](const Utf8Piece& piece) {
        // A byte 0x80 to 0x9F that is not UTF-8 counts too: an 8-bit terminal takes it for C1.
        const char32_t c = piece.CodePoint;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            appendEscaped(out, piece.Bytes);
        else
            out.append(piece.Bytes);
    });
    return out;
}

} // namespace lumigal::cli
