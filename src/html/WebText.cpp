// SPDX-License-Identifier: MIT
#include "html/WebText.h"

#include "common/AsciiCase.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
constexpr bool isControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

constexpr bool needsUrlEncoding(unsigned char c)
{
    return !(ascii::isLetterOrDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/');
}

// The bytes that text() and url() cannot copy as they are, looked up rather than worked out:
// a page escapes the name of every image, and most of their bytes need nothing.
struct Escapes {
    bool Text[256] {};
    bool Url[256] {};
};

constexpr Escapes makeEscapes()
{
    Escapes escapes;
    for (unsigned c = 0; c < 256; ++c) {
        escapes.Text[c] = c >= 0x80 || isControl(c) || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
        escapes.Url[c] = needsUrlEncoding(static_cast<unsigned char>(c));
    }
    return escapes;
}

constexpr Escapes ByteEscapes = makeEscapes();

// The length of the run at the front of bytes that table lets through unchanged.
std::size_t plainRun(std::string_view bytes, const bool (&table)[256])
{
    std::size_t n = 0;
    while (n < bytes.size() && !table[static_cast<unsigned char>(bytes[n])])
        ++n;
    return n;
}

// How many of the 16 bytes at bytes come before the first that may need a look from text(): one
// that is not ASCII, a control, or a character that markup gives a meaning to. Vectors of the
// compiler's own, so that every processor that has them looks at the sixteen at once.
std::size_t plainAsciiRun16(const char* bytes)
{
    using Bytes16 = signed char __attribute__((vector_size(16)));
    Bytes16 v;
    std::memcpy(&v, bytes, sizeof v);
    // Bytes from 0x80 are below 0 as signed chars, so one comparison finds them and the controls.
    const Bytes16 look = (v < 0x20) | (v == '"') | (v == '&') | (v == '\'') | (v == '<') | (v == '>') | (v == 0x7F);
    std::uint64_t halves[2];
    std::memcpy(halves, &look, sizeof halves);
    const auto firstByte = [](std::uint64_t half) {
        return static_cast<std::size_t>(
                   std::endian::native == std::endian::little ? std::countr_zero(half) : std::countl_zero(half))
            / 8;
    };
    if (halves[0] != 0)
        return firstByte(halves[0]);
    return halves[1] != 0 ? 8 + firstByte(halves[1]) : 16;
}

// The same for the bytes from at to end, up to 16 of them: fewer are looked at as sixteen, the
// rest made up of a letter.
std::size_t plainAsciiRun(const char* at, const char* end)
{
    const auto left = static_cast<std::size_t>(end - at);
    if (left >= 16)
        return plainAsciiRun16(at);
    char padded[16];
    std::memset(padded, 'a', sizeof padded);
    std::memcpy(padded, at, left);
    return std::min(plainAsciiRun16(padded), left);
}

// The size of the well-formed character of two or three bytes at at, when it needs no escape
// and stays as it is (é, ·, €, 漢), worked out in place; 0 for anything else: a C1 control, an
// overlong form, a surrogate, a byte that is not UTF-8, a longer character.
std::size_t plainUtf8Size(const char* at, const char* end)
{
    const auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    const auto follows = [&byte](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    const auto left = end - at;
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && follows(1))
        return lead == 0xC2 && byte(1) < 0xA0 ? 0 : 2; // U+0080 to U+009F are controls
    if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && follows(1) && follows(2)) {
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
            return 0;
        return 3;
    }
    return 0;
}

} // namespace

bool isPlainUrl(std::string_view path)
{
    return plainRun(path, ByteEscapes.Url) == path.size();
}

void appendText(std::string& out, std::string_view utf8)
{
    const char* const end = utf8.data() + utf8.size();
    const char* run = utf8.data(); // the start of what is copied as it is
    const char* at = run;
    while (at < end) {
        // Captions and names are mostly plain ASCII: sixteen bytes at a time while they are.
        const std::size_t plain = plainAsciiRun(at, end);
        at += plain;
        if (plain == 16 || at == end)
            continue;
        if (!ByteEscapes.Text[static_cast<unsigned char>(*at)]) {
            ++at;
            continue;
        }
        if (const std::size_t size = plainUtf8Size(at, end)) {
            at += size;
            continue;
        }
        const Utf8Piece piece = frontUtf8Piece(std::string_view(at, static_cast<std::size_t>(end - at)));
        const char32_t c
            = piece.Valid ? piece.CodePoint : windows1252CodePoint(static_cast<unsigned char>(piece.CodePoint));
        // A valid character other than a control is its own UTF-8 again: it stays in the run.
        if (piece.Valid && c >= 0x80 && !isControl(c)) {
            at += piece.Bytes.size();
            continue;
        }
        out.append(run, at);
        at += piece.Bytes.size();
        run = at;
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
    }
    out.append(run, end);
}

std::string text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendText(out, utf8);
    return out;
}

void appendUrl(std::string& out, std::string_view path)
{
    while (!path.empty()) {
        const std::size_t plain = plainRun(path, ByteEscapes.Url);
        out.append(path.data(), plain);
        path.remove_prefix(plain);
        if (path.empty())
            break;
        appendPercentByte(out, static_cast<unsigned char>(path.front()));
        path.remove_prefix(1);
    }
}

std::string url(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    appendUrl(out, path);
    return out;
}

std::string cssString(std::string_view utf8)
{
    std::string out = "\"";
    forEachChar(utf8, [&](char32_t c) {
        if (c >= 0x80 && !isControl(c)) {
            appendUtf8(out, c);
        } else if ((c < 0x80 && ascii::isLetterOrDigit(static_cast<char>(c))) || c == ' ') {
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
