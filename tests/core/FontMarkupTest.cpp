// SPDX-License-Identifier: MIT
#include "gallery/FontMarkup.h"
#include "gallery/GalleryWriter.h"
#include "gallery/PageNames.h"
#include "settings/GalleryOptions.h"

#include <gtest/gtest.h>

using namespace lumigal;

namespace {

TEST(GalleryOptions, HtmlFontSizeClassesAreInclusiveAndSigned)
{
    // The pairs 8 and 9, 12 and 13, 24 and 25 stand on both sides of a class limit. Negative sizes
    // and those above 255 give no attribute at all.
    const std::pair<int, std::string> cases[] = { { -1, "" }, { 0, "size=\"1\"" }, { 8, "size=\"1\"" },
        { 9, "size=\"2\"" }, { 12, "size=\"3\"" }, { 13, "size=\"4\"" }, { 18, "size=\"5\"" }, { 24, "size=\"6\"" },
        { 25, "size=\"7\"" }, { 255, "size=\"7\"" }, { 256, "" }, { INT32_MIN, "" }, { INT32_MAX, "" } };
    for (const auto& [points, attribute] : cases)
        EXPECT_EQ(htmlFontSize(points), attribute) << points << " points";
}

TEST(GalleryOptions, StartValuesAndClampingToTheNearerBound)
{
    GalleryOptions options;
    EXPECT_EQ(options.PageCaption, "Images:");
    EXPECT_TRUE(options.WebSafe && options.JPG && options.JPEG && options.GIF && options.PNG);
    EXPECT_EQ(options.Font.Size, 12);
    EXPECT_EQ(options.NavFont.Size, 14);
    EXPECT_EQ(options.TitleFont.Size, 14);
    EXPECT_EQ(options.TitleFont.Name, "Arial");

    // Two values lie below their range and two above: 0 rises to 1, 5 to 10, while 300 falls to
    // 255 and 5000 to 1000.
    options.Column = 0;
    options.Amount = 300;
    options.PixelWidth = 5;
    options.PixelHeight = 5000;
    options.clampNumbers();
    EXPECT_EQ(options.Column, 1);
    EXPECT_EQ(options.Amount, 255);
    EXPECT_EQ(options.PixelWidth, 10);
    EXPECT_EQ(options.PixelHeight, 1000);
}

TEST(FontMarkup, ColorHexIsRedGreenBlueUpperCase)
{
    EXPECT_EQ(htmlColorHex(0), "000000");
    EXPECT_EQ(htmlColorHex(0xFFFFFF), "FFFFFF");
    // The colour value keeps red in its lowest byte and blue in its third, so the bytes are turned
    // round for HTML: 0x0080FF is red FF, green 80, blue 00 and gives FF8000.
    EXPECT_EQ(htmlColorHex(0x0000FF), "FF0000");
    EXPECT_EQ(htmlColorHex(0xFF0000), "0000FF");
    EXPECT_EQ(htmlColorHex(0x0080FF), "FF8000");
    EXPECT_EQ(htmlColorHex(0x0a0b0c), "0C0B0A");
}

TEST(FontMarkup, TheThreeFontsHaveTheirOwnForms)
{
    FontSpec font { .Name = "Times New Roman",
        .Size = 12,
        .Bold = true,
        .Italic = true,
        .Underline = true,
        .StrikeOut = true,
        .Color = 0x0000FF };
    // The title form carries the colour and derives the size itself, 12 points giving 3. The
    // description form has no colour and takes the finished size attribute from its caller. Bold,
    // italic, underline and strike-out show up just in the navigation form, whose tags close in
    // reverse order.
    EXPECT_EQ(titleFontOpen(font), "   <font face=\"Times New Roman\" color=\"#FF0000\" size=\"3\">");
    EXPECT_EQ(descriptionFontOpen(font, "size=\"3\""), "      <FONT face=\"Times New Roman\" size=\"3\">");
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape \xBC.
    EXPECT_EQ(navigationFontText(font, "size=\"4\"",
                  "Zur\xC3\xBC"
                  "ck & weiter"),
        "<b><i><u><strike><FONT face=\"Times New Roman\" size=\"4\">Zur&uuml;ck &amp; weiter</FONT>"
        "</strike></u></i></b>");

    // A size of 300 has no class, so the attribute is empty and the blank before ">" remains. The
    // quote in the name is escaped, or it would end the face attribute early.
    FontSpec plain { .Name = "A\"rial<", .Size = 300 };
    EXPECT_EQ(titleFontOpen(plain), "   <font face=\"A&quot;rial&lt;\" color=\"#000000\" >");
    EXPECT_EQ(navigationFontText(plain, "", "x"), "<FONT face=\"A&quot;rial&lt;\" >x</FONT>");
}

TEST(PageNames, PageFileNamesNumberFromTheSecondPage)
{
    EXPECT_EQ(pageFileName("images.html", 0), "images.html");
    EXPECT_EQ(pageFileName("images.html", 1), "images_1.html");
    EXPECT_EQ(pageFileName("images.html", 70000), "images_70000.html");
    EXPECT_EQ(pageFileName("gallery", 2), "gallery_2");
    // The number goes before the last dot of the file name alone; a dot in a folder name such as
    // my.dir must not count as the start of an extension.
    EXPECT_EQ(pageFileName("/home/my.dir/gallery", 1), "/home/my.dir/gallery_1");
    EXPECT_EQ(pageFileName("/web/a.b.htm", 3), "/web/a.b_3.htm");
}

struct PageNamesCase {
    const char* outputFile;
    const char* imageDir;
    std::vector<std::string> files; // pages 0, 1, 2
    std::vector<std::string> links;
};

class PageNamesTest : public testing::TestWithParam<PageNamesCase> { };

TEST_P(PageNamesTest, FilesKeepTheOutputNameForPageZeroAndLinksUseTheShortForm)
{
    const PageNamesCase& c = GetParam();
    const PageNames names(c.outputFile, c.imageDir);
    // Both lists of a case need three entries, since they are indexed here without a bounds check.
    for (std::uint64_t k = 0; k < 3; ++k) {
        EXPECT_EQ(names.file(k), c.files[k]) << k;
        EXPECT_EQ(names.link(k), c.links[k]) << k;
    }
}

// Later files are named relative to the image folder, but links relative to the page's own folder:
// for /pics/web/g.html page 1 is the file web/g_1.html and the link g_1.html. /pics2 merely begins
// with the same letters as /pics and lies outside it, so full paths stay.
INSTANTIATE_TEST_SUITE_P(Cases, PageNamesTest,
    testing::Values(PageNamesCase { "images.html", "/pics", { "images.html", "images_1.html", "images_2.html" },
                        { "images.html", "images_1.html", "images_2.html" } },
        PageNamesCase { "/pics/gallery.htm", "/pics", { "/pics/gallery.htm", "gallery_1.htm", "gallery_2.htm" },
            { "gallery.htm", "gallery_1.htm", "gallery_2.htm" } },
        PageNamesCase { "/pics/web/g.html", "/pics", { "/pics/web/g.html", "web/g_1.html", "web/g_2.html" },
            { "g.html", "g_1.html", "g_2.html" } },
        PageNamesCase { "/pics2/images", "/pics", { "/pics2/images", "/pics2/images_1", "/pics2/images_2" },
            { "/pics2/images", "/pics2/images_1", "/pics2/images_2" } },
        PageNamesCase { "/a.html", "/", { "/a.html", "a_1.html", "a_2.html" }, { "a.html", "a_1.html", "a_2.html" } }));

TEST(ImageCells, SizeTextHasOneDotBeforeTheLastThreeDigits)
{
    EXPECT_EQ(formatSizeText("0"), "0");
    EXPECT_EQ(formatSizeText("999"), "999");
    EXPECT_EQ(formatSizeText("1000"), "1.000");
    // The millions get no dot of their own: 1234567 becomes 1234.567.
    EXPECT_EQ(formatSizeText("1234567"), "1234.567");
    EXPECT_EQ(formatSizeText("3221225472"), "3221225.472");
}

TEST(ImageCells, UrlPrefixOnlyWhenTheOutputIsNamedByAPath)
{
    GalleryOptions options;
    options.LastDir = "/home/ann/Photos";
    EXPECT_EQ(imageUrlPrefix(options), "");
    options.OutputFile = "/srv/web/images.html";
    EXPECT_EQ(imageUrlPrefix(options), "file:///home/ann/Photos/");
    // The root already ends in a slash, so no second one is added.
    options.LastDir = std::string("/");
    EXPECT_EQ(imageUrlPrefix(options), "file:///");
}

} // namespace
