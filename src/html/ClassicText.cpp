// SPDX-License-Identifier: MIT
#include "html/ClassicText.h"

#include "text/PercentEncoding.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

namespace lumigal {

namespace {
// Replacements of the bytes 128 to 255. The numeric forms stand where the page format has always
// had them, also for characters that HTML could name (130, 131, 136), and 168 is "&die;".
constexpr const char* HighBytes[128] = {
    "&euro;",
    "&#129;",
    "&#130;",
    "&#131;",
    "&bdquo;",
    "&hellip;",
    "&dagger;",
    "&Dagger;",
    "&#136;",
    "&permil;",
    "&Scaron;",
    "&lsaquo;",
    "&OElig;",
    "&#141;",
    "&#142;",
    "&#143;",
    "&#144;",
    "&lsquo;",
    "&rsquo;",
    "&ldquo;",
    "&rdquo;",
    "&bull;",
    "&ndash;",
    "&mdash;",
    "&tilde;",
    "&trade;",
    "&scaron;",
    "&rsaquo;",
    "&oelig;",
    "&#157;",
    "&#158;",
    "&Yuml;",
    "&nbsp;",
    "&iexcl;",
    "&cent;",
    "&pound;",
    "&curren;",
    "&yen;",
    "&brvbar;",
    "&sect;",
    "&die;",
    "&copy;",
    "&ordf;",
    "&laquo;",
    "&not;",
    "&shy;",
    "&reg;",
    "&macr;",
    "&deg;",
    "&plusmn;",
    "&sup2;",
    "&sup3;",
    "&acute;",
    "&micro;",
    "&para;",
    "&middot;",
    "&cedil;",
    "&sup1;",
    "&ordm;",
    "&raquo;",
    "&frac14;",
    "&frac12;",
    "&frac34;",
    "&iquest;",
    "&Agrave;",
    "&Aacute;",
    "&Acirc;",
    "&Atilde;",
    "&Auml;",
    "&Aring;",
    "&AElig;",
    "&Ccedil;",
    "&Egrave;",
    "&Eacute;",
    "&Ecirc;",
    "&Euml;",
    "&Igrave;",
    "&Iacute;",
    "&Icirc;",
    "&Iuml;",
    "&ETH;",
    "&Ntilde;",
    "&Ograve;",
    "&Oacute;",
    "&Ocirc;",
    "&Otilde;",
    "&Ouml;",
    "&times;",
    "&Oslash;",
    "&Ugrave;",
    "&Uacute;",
    "&Ucirc;",
    "&Uuml;",
    "&Yacute;",
    "&THORN;",
    "&szlig;",
    "&agrave;",
    "&aacute;",
    "&acirc;",
    "&atilde;",
    "&auml;",
    "&aring;",
    "&aelig;",
    "&ccedil;",
    "&egrave;",
    "&eacute;",
    "&ecirc;",
    "&euml;",
    "&igrave;",
    "&iacute;",
    "&icirc;",
    "&iuml;",
    "&eth;",
    "&ntilde;",
    "&ograve;",
    "&oacute;",
    "&ocirc;",
    "&otilde;",
    "&ouml;",
    "&divide;",
    "&oslash;",
    "&ugrave;",
    "&uacute;",
    "&ucirc;",
    "&uuml;",
    "&yacute;",
    "&thorn;",
    "&yuml;",
};

const char* markupReference(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}
} // namespace

const char* htmlReference(unsigned char byte)
{
    if (byte >= 128)
        return HighBytes[byte - 128];
    if (byte == 127)
        return "&#127;";
    return markupReference(static_cast<char>(byte));
}

std::string encodeHtml(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachWindows1252(
        utf8,
        [&](unsigned char byte) {
            if (const char* reference = htmlReference(byte))
                out += reference;
            else
                out += static_cast<char>(byte);
        },
        [&](char32_t cp) { out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";"; });
    return out;
}

namespace {
// The ASCII bytes a link percent-encodes: those a browser would read as syntax ("%", "#", "?",
// and "\" as "/") and control bytes, which it would drop.
constexpr bool percentEncodedInUrl(unsigned char byte)
{
    return byte == '%' || byte == '#' || byte == '?' || byte == '\\' || byte < 0x20 || byte == 0x7F;
}

constexpr bool needsEscape(unsigned char byte, bool url)
{
    return byte >= 0x80 || byte == '&' || byte == '<' || byte == '>' || byte == '"'
        || (url && percentEncodedInUrl(byte));
}

// needsEscape for every byte, looked up rather than worked out: names are escaped once per cell,
// and most of their bytes need nothing.
struct EscapeTable {
    bool Name[256] {};
    bool Url[256] {};
};

constexpr EscapeTable makeEscapeTable()
{
    EscapeTable table;
    for (unsigned byte = 0; byte < 256; ++byte) {
        table.Name[byte] = needsEscape(static_cast<unsigned char>(byte), false);
        table.Url[byte] = needsEscape(static_cast<unsigned char>(byte), true);
    }
    return table;
}

constexpr EscapeTable Escapes = makeEscapeTable();

// Blanks and control bytes that a browser strips from either end of a link.
bool strippedAtEnds(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// One piece of a name or link. In a link, a browser drops blanks at its ends and control
// bytes anywhere, reads "\" as "/", and replaces bytes that are not UTF-8: each of these is
// percent-encoded as its own byte, so that the link reaches the file with that exact name.
void appendPart(std::string& out, std::string_view utf8, bool url, bool atStart, bool atEnd)
{
    std::size_t i = 0;
    std::size_t end = utf8.size();
    if (url && atStart) {
        while (i < end && strippedAtEnds(utf8[i]))
            ++i;
        appendPercentEncoded(out, utf8.substr(0, i));
    }
    if (url && atEnd)
        while (end > i && strippedAtEnds(utf8[end - 1]))
            --end;
    // One pass does what would otherwise be three: percent-encoding (links only), the four
    // entities, and the conversion to the page's code page. The first two only touch ASCII,
    // which the third leaves alone, so the result is the same.
    const bool* const escaped = url ? Escapes.Url : Escapes.Name;
    while (i < end) {
        // Copy the run of bytes that need nothing in one go.
        std::size_t plain = i;
        while (plain < end && !escaped[static_cast<unsigned char>(utf8[plain])])
            ++plain;
        out.append(utf8.data() + i, plain - i);
        i = plain;
        if (i == end)
            break;
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const Utf8Piece piece = frontUtf8Piece(utf8.substr(i, end - i));
            i += piece.Bytes.size();
            if (!piece.Valid) {
                if (url)
                    appendPercentByte(out, byte);
                else
                    out += c;
            } else if (url && piece.CodePoint <= 0x9F) {
                // A C1 control (U+0080 to U+009F) has no place in the code page, and its "&#N;"
                // reads as the Windows-1252 character of byte N ("&#128;" is the euro sign): in a
                // link its UTF-8 bytes are percent-encoded instead, as a browser would send them.
                appendPercentEncoded(out, piece.Bytes);
            } else if (const int mapped = windows1252Byte(piece.CodePoint); mapped >= 0) {
                out += static_cast<char>(mapped);
            } else {
                out += "&#";
                out += std::to_string(static_cast<unsigned long>(piece.CodePoint));
                out += ';';
            }
            continue;
        }
        if (url && percentEncodedInUrl(byte))
            appendPercentByte(out, byte);
        else if (const char* reference = markupReference(c))
            out += reference;
        else
            out += c;
        ++i;
    }
    appendPercentEncoded(out, utf8.substr(end));
}

// A relative link whose first segment holds a ":" would be read as a scheme
// ("javascript:x.jpg"); "./" in front keeps it a path.
bool looksLikeScheme(std::string_view path)
{
    const std::size_t colon = path.find(':');
    return colon != std::string_view::npos && colon < path.find('/');
}
} // namespace

void appendEscaped(std::string& out, std::string_view utf8, bool url)
{
    if (url)
        appendUrl(out, {}, utf8);
    else
        appendPart(out, utf8, false, false, false);
}

void appendUrl(std::string& out, std::string_view prefix, std::string_view path)
{
    if (prefix.empty()) {
        if (looksLikeScheme(path))
            out += "./";
        appendPart(out, path, true, true, true);
        return;
    }
    appendPart(out, prefix, true, true, path.empty());
    appendPart(out, path, true, false, true);
}

std::string escapeUrlPrefix(std::string_view prefix)
{
    std::string out;
    if (!prefix.empty())
        appendPart(out, prefix, true, true, false);
    return out;
}

bool isPlainLinkPath(std::string_view path, bool afterPrefix)
{
    if (path.empty() || strippedAtEnds(path.back()))
        return false;
    if (!afterPrefix && (strippedAtEnds(path.front()) || looksLikeScheme(path)))
        return false;
    // The bytes a link escapes include those a name does.
    for (const char c : path)
        if (Escapes.Url[static_cast<unsigned char>(c)])
            return false;
    return true;
}

std::string escapeName(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    appendEscaped(out, utf8, false);
    return out;
}

std::string escapeUrl(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    appendEscaped(out, utf8, true);
    return out;
}

} // namespace lumigal
