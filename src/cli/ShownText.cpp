// SPDX-License-Identifier: MIT
#include "cli/ShownText.h"

#include "text/Windows1252.h"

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
    while (!text.empty()) {
        const auto first = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        bool control = first < 0x20 || first == 0x7F;
        if (first >= 0x80) {
            const Utf8Char decoded = decodeUtf8(text);
            if (decoded.Length == 0) {
                control = first <= 0x9F;
            } else {
                length = decoded.Length;
                control = decoded.CodePoint <= 0x9F;
            }
        }
        if (control)
            appendEscaped(out, text.substr(0, length));
        else
            out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

} // namespace lumigal::cli
