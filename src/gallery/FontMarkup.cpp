// SPDX-License-Identifier: MIT
#include "gallery/FontMarkup.h"

#include "html/ClassicText.h"

#include <cstdio>

namespace lumigal {

std::string htmlColorHex(ColorValue color)
{
    char digits[16];
    // Zero padding gives small values six digits too, which the substr offsets below rely on: 255
    // becomes "0000FF" and is returned as "FF0000".
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(color));
    const std::string bgr(digits);
    // The value holds blue, green, red from the top: swap the outer pairs.
    return bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

std::string titleFontOpen(const FontSpec& font)
{
    return "   <font face=\"" + escapeName(font.Name) + "\" color=\"#" + htmlColorHex(font.Color) + "\" "
        + htmlFontSize(font.Size) + ">";
}

std::string descriptionFontOpen(const FontSpec& font, const std::string& sizeAttribute)
{
    // Unlike the title tag, this carries no colour, and sizeAttribute goes in verbatim, so it must
    // already be a complete attribute.
    return "      <FONT face=\"" + escapeName(font.Name) + "\" " + sizeAttribute + ">";
}

std::string navigationFontText(const FontSpec& font, const std::string& sizeAttribute, const std::string& text)
{
    std::string out;
    if (font.Bold)
        out += "<b>";
    if (font.Italic)
        out += "<i>";
    if (font.Underline)
        out += "<u>";
    if (font.StrikeOut)
        out += "<strike>";
    // Only the font name and text are escaped here.
    out += "<FONT face=\"" + escapeName(font.Name) + "\" " + sizeAttribute + ">" + encodeHtml(text) + "</FONT>";
    // Closing tags run in the reverse of the opening order so they nest: bold with underline gives
    // <b><u><FONT ...>text</FONT></u></b>.
    if (font.StrikeOut)
        out += "</strike>";
    if (font.Underline)
        out += "</u>";
    if (font.Italic)
        out += "</i>";
    if (font.Bold)
        out += "</b>";
    return out;
}

} // namespace lumigal
