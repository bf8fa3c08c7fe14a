// SPDX-License-Identifier: MIT
#include "gallery/pages/classic/FontMarkup.h"
#include "gallery/pages/PageColors.h"
#include "settings/GalleryOptions.h"

#include <gtest/gtest.h>

using namespace lumigal;

namespace {

// Checks the exact text that the classic page's font helpers return for a FontSpec, and the colour
// digits they embed. A FontSpec goes in and a markup fragment comes out, with no files or shared
// state. Spaces and letter case count, since whole pages are compared byte for byte elsewhere.
TEST(FontMarkupTest, ColorHexIsRedGreenBlueUpperCase)
{
    EXPECT_EQ(htmlColorHex(0), "000000");
    EXPECT_EQ(htmlColorHex(0xFFFFFF), "FFFFFF");
    // The lowest byte of the value is red: 0x0000FF gives FF0000, and 0x0080FF gives FF8000.
    EXPECT_EQ(htmlColorHex(0x0000FF), "FF0000");
    EXPECT_EQ(htmlColorHex(0xFF0000), "0000FF");
    EXPECT_EQ(htmlColorHex(0x0080FF), "FF8000");
    EXPECT_EQ(htmlColorHex(0x0a0b0c), "0C0B0A");
}

TEST(FontMarkupTest, TheThreeFontsHaveTheirOwnForms)
{
    FontSpec font { .Name = "Times New Roman",
        .Size = 12,
        .Bold = true,
        .Italic = true,
        .Underline = true,
        .StrikeOut = true,
        .Color = 0x0000FF };
    EXPECT_EQ(titleFontOpen(font), "   <font face=\"Times New Roman\" color=\"#FF0000\" size=\"3\">");
    EXPECT_EQ(descriptionFontOpen(font, "size=\"3\""), "      <FONT face=\"Times New Roman\" size=\"3\">");
    // The literal is split because a hex escape takes in following hex digits, so the "c" of "ck"
    // would join \xBC.
    EXPECT_EQ(navigationFontText(font, "size=\"4\"",
                  "Zur\xC3\xBC"
                  "ck & weiter"),
        "<b><i><u><strike><FONT face=\"Times New Roman\" size=\"4\">Zur&uuml;ck &amp; weiter</FONT>"
        "</strike></u></i></b>");

    // Size 300 yields no size attribute, yet the space before it stays.
    FontSpec plain { .Name = "A\"rial<", .Size = 300 };
    EXPECT_EQ(titleFontOpen(plain), "   <font face=\"A&quot;rial&lt;\" color=\"#000000\" >");
    EXPECT_EQ(navigationFontText(plain, "", "x"), "<FONT face=\"A&quot;rial&lt;\" >x</FONT>");
}

} // namespace
