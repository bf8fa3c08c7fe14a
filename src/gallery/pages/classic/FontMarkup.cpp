// SPDX-License-Identifier: MIT
#include "gallery/pages/classic/FontMarkup.h"

#include "gallery/pages/PageColors.h"
#include "html/ClassicText.h"

namespace lumigal {

// Builds the font tags of headings, image descriptions and navigation links from a FontSpec. The
// title's size attribute is worked out on the spot, while the other two take one prepared by the
// caller, which reuses it.
std::string titleFontOpen(const FontSpec& font)
{
    return "   <font face=\"" + escapeName(font.Name) + "\" color=\"#" + htmlColorHex(font.Color) + "\" "
        + htmlFontSize(font.Size) + ">";
}

std::string descriptionFontOpen(const FontSpec& font, const std::string& sizeAttribute)
{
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
    out += "<FONT face=\"" + escapeName(font.Name) + "\" " + sizeAttribute + ">" + encodeHtml(text) + "</FONT>";
    // The style tags close in the reverse of their opening order to nest properly: bold and italic
    // give "<b><i>", the font element, then "</i></b>".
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
