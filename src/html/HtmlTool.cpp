/*
 * Turns UTF-8 text into HTML in two ways that share one table of markup characters. Typed text
 * goes through encodeHtml, which looks up a reference for each Windows-1252 byte and so yields
 * plain ASCII. Names and links go through appendEscaped, which keeps characters of the code page
 * as single raw bytes, so its result is no longer UTF-8 and belongs in a Windows-1252 page. No
 * state is kept between calls.
 */
#include "html/HtmlTool.h"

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

// Shared by both paths, so typed text and names escape the same four characters. The nullptr for
// all others means "copy the byte" and has to be tested before appending.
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
    // The table starts at byte 128, hence the offset: byte 233 (é) reads entry 105, "&eacute;".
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
    // A character with a Windows-1252 byte reaches the first callback, one without it the second,
    // which writes its decimal code point: U+4E2D becomes "&#20013;".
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
// Decides where the plain run in appendEscaped stops. A character given a replacement there must
// be reported here too, or it is copied unescaped within the run.
bool needsEscape(char c, bool url)
{
    switch (c) {
    case '&':
    case '<':
    case '>':
    case '"':
        return true;
    case '%':
    case '#':
    case '?':
        return url;
    default:
        // The cast matters where char is signed: bytes from 0x80 would otherwise be negative and
        // compare as smaller.
        return static_cast<unsigned char>(c) >= 0x80;
    }
}
} // namespace

// Appends, leaving what out already holds. Input must be unescaped, as a second pass escapes
// again: "%20" as a link gives "%2520". With url true, "a#b&c" gives "a%23b&amp;c"; with url false
// the "#" stays.
void appendEscaped(std::string& out, std::string_view utf8, bool url)
{
    // One pass does what would otherwise be three: percent-encoding (links only), the four
    // entities, and the conversion to the page's code page. The first two only touch ASCII,
    // which the third leaves alone, so the result is the same.
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Copy the run of bytes that need nothing in one go.
        std::size_t plain = i;
        while (plain < utf8.size() && !needsEscape(utf8[plain], url))
            ++plain;
        out.append(utf8.data() + i, plain - i);
        i = plain;
        if (i == utf8.size())
            break;
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const Utf8Char decoded = decodeUtf8(utf8.substr(i));
            // Length 0 marks a byte that is not valid UTF-8. It is kept as it is, and stepping by
            // one byte lets decoding resume at the next.
            if (decoded.Length == 0) {
                out += c;
                ++i;
                continue;
            }
            // A negative result means the code page lacks the character. The two bytes C3 A9 (é)
            // become the one byte E9, while U+4E2D is written as "&#20013;".
            const int mapped = windows1252Byte(decoded.CodePoint);
            if (mapped >= 0) {
                out += static_cast<char>(mapped);
            } else {
                out += "&#";
                out += std::to_string(static_cast<unsigned long>(decoded.CodePoint));
                out += ';';
            }
            i += decoded.Length;
            continue;
        }
        if (url && (c == '%' || c == '#' || c == '?'))
            out += c == '%' ? "%25" : c == '#' ? "%23" : "%3F";
        else if (const char* reference = markupReference(c))
            out += reference;
        else
            out += c;
        ++i;
    }
}

std::string escapeName(std::string_view utf8)
{
    std::string out;
    // The spare 8 bytes leave room for a short escape or two before the string has to grow.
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
