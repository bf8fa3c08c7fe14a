// SPDX-License-Identifier: MIT
#include "html/WebText.h"

#include "text/PercentEncoding.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <cstdio>

namespace lumigal::web {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Calls onChar for every character; an invalid byte is read as its Windows-1252 character.
template <typename OnChar> void forEachChar(std::string_view utf8, OnChar&& onChar)
{
    forEachUtf8Piece(utf8, [&](const Utf8Piece& piece) {
        onChar(piece.Valid ? piece.CodePoint : windows1252CodePoint(static_cast<unsigned char>(piece.CodePoint)));
    });
}

// C0 and C1 controls (tab and line feed aside) and DEL are not allowed as text in a page.
bool isControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

bool isAsciiAlphanumeric(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ASCII that a page shows as it stands: no markup character, no control.
bool isPlainText(unsigned char c)
{
    return (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') || c == '\t'
        || c == '\n';
}

void appendEscapedText(std::string& out, std::string_view utf8)
{
    forEachChar(utf8, [&](char32_t c) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            appendUtf8(out, isControl(c) ? Replacement : c);
        }
    });
}

} // namespace

std::string text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // Runs of ASCII that need no escape, most of any text, are copied as they stand; only the
    // bytes between them are read character by character. A run never splits a character: no
    // byte of a multibyte one is ASCII.
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = start;
        while (end < utf8.size() && isPlainText(static_cast<unsigned char>(utf8[end])))
            ++end;
        out.append(utf8.substr(start, end - start));
        start = end;
        while (end < utf8.size() && !isPlainText(static_cast<unsigned char>(utf8[end])))
            ++end;
        appendEscapedText(out, utf8.substr(start, end - start));
        start = end;
    }
    return out;
}

std::string url(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    appendPercentEncoded(out, path, [](unsigned char c) {
        return !(isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/');
    });
    return out;
}

std::string cssString(std::string_view utf8)
{
    std::string out = "\"";
    forEachChar(utf8, [&](char32_t c) {
        if (c >= 0x80 && !isControl(c)) {
            appendUtf8(out, c);
        } else if (isAsciiAlphanumeric(static_cast<unsigned char>(c)) || c == ' ') {
            out += static_cast<char>(c);
        } else {
            // The blank ends the escape, so a following hex digit is not taken into it.
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\%X ", static_cast<unsigned>(c == 0 ? Replacement : c));
            out += escape;
        }
    });
    return out + "\"";
}

} // namespace lumigal::web
