#include "html/HtmlTool.h"

#include "html/Windows1252.h"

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

    const char* MarkupReference(char c)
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

const char* HtmlReference(unsigned char byte)
{
    if (byte >= 128)
        return HighBytes[byte - 128];
    if (byte == 127)
        return "&#127;";
    return MarkupReference(static_cast<char>(byte));
}

std::string EncodeHtml(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    ForEachWindows1252(
        utf8,
        [&](unsigned char byte) {
            if (const char* reference = HtmlReference(byte))
                out += reference;
            else
                out += static_cast<char>(byte);
        },
        [&](char32_t cp) { out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";"; });
    return out;
}

std::string EscapeName(std::string_view utf8)
{
    std::string escaped;
    escaped.reserve(utf8.size());
    for (char c : utf8) {
        if (const char* reference = MarkupReference(c))
            escaped += reference;
        else
            escaped += c;
    }
    return ToPageText(escaped);
}

std::string EscapeUrl(std::string_view utf8)
{
    std::string encoded;
    encoded.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '%':
            encoded += "%25";
            break;
        case '#':
            encoded += "%23";
            break;
        case '?':
            encoded += "%3F";
            break;
        default:
            encoded += c;
        }
    }
    return EscapeName(encoded);
}

} // namespace lumigal
