// SPDX-License-Identifier: MIT
// Whole generated pages compared byte for byte with the text the page format prescribes.
#include "PageLines.h"
#include "ScratchDir.h"

#include "BuildConfig.h"
#include "gallery/run/CreateGallery.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Lines as a page holds them, each ended by CR LF.
using test::crlfLines;

// Runs the whole generator over a scratch directory and compares the HTML with text assembled from
// small builders that follow a page from head to closing lines. A test sets options on the
// fixture, calls generate() and then reads the page back. GalleryPages starts with one JPG and one
// GIF, GalleryPaging has four files and a limit of two images per page, and GalleryBody varies
// background and colour. Options persist between generate() calls in one test, so a second run
// sees the earlier settings plus the changes.
const std::string DarkText = "TEXT=\"#000000\" LINK=\"#000066\" VLINK=\"#666666\">";
const std::string LightText = "TEXT=\"#ffffff\" LINK=\"#ffff99\" VLINK=\"#999999\">";

// The title must already be encoded as the page should show it. The text ends with an open CENTER,
// so the expected page has to close it, either right after the headings or through
// classicEnd(true).
std::string classicHead(const std::string& title, const std::string& body = "<BODY BGCOLOR=#FFFFFF " + DarkText)
{
    return crlfLines({ "<HTML>", "<HEAD>", "  <meta name=\"GENERATOR\" content=\"Lumigal -&gt; HTML-File V 1.5 free\">",
        "  <TITLE>" + title + "</TITLE>", "</HEAD>", body, "<p>", "<CENTER>" });
}

// Covers the case where both caption and directory are shown in the plain font. Tests that hide
// one of them or use a title font write out their heading lines themselves.
std::string classicHeadings(const std::string& caption, const std::string& dir)
{
    return crlfLines({ "  <H1>", "    " + caption, "  </H1>", "  <H2>", "    " + dir, "  </H2>", "  <P>", "    <HR>" });
}

// With center set, the CENTER opened by classicHead stays open around the images and closes here.
// Without it, the test must expect "</CENTER>" before the first image instead.
std::string classicEnd(bool center = false)
{
    return (center ? crlfLines({ "</CENTER>" }) : "")
        + crlfLines({ "</BODY>",
            std::string("<!-- Created with Lumigal2HTML-File  Download: ") + config::DownloadUrl + " -->", "</HTML>" });
}

// Both arguments are complete lines that already end in CR LF, or empty strings for a missing
// neighbour. An empty one leaves its table cell in place with nothing inside, so the layout is the
// same on the first, middle and last page.
std::string classicNavigation(const std::string& previous, const std::string& next)
{
    return crlfLines({ "<P>", "<TABLE BORDER=\"0\" CELLSPACING=\"8\" CELLPADDING=\"8\" WIDTH=\"100%\">", "  <TR>",
               "    <TD width=\"50%\"><P ALIGN=Right>" })
        + previous + crlfLines({ "   </TD>", "    <TD width=\"50%\">" }) + next
        + crlfLines({ "   </TD>", "  </TR>", "</TABLE>" });
}

std::string previousArrow(const std::string& target)
{
    // The target goes into the link as given, so a test passes it exactly as the page should hold
    // it: a bare file name or a full path.
    return crlfLines({ "    <A HREF=\"" + target + "\"><B>&lt;&lt;--</B></A>" });
}

std::string nextArrow(const std::string& target)
{
    return crlfLines({ "    <A HREF=\"" + target + "\"><B>--&gt;&gt;</B></A>" });
}

// A plain cell of a one-column page.
std::string plainCell(const std::string& src, const std::string& name, const std::string& size)
{
    // The size is the finished text, such as "1.234" for 1234 bytes, so the expectation does not
    // depend on the code that formats it.
    return crlfLines(
        { "      <img src=\"" + src + "\"><br>", "      " + name + "&nbsp;&nbsp;" + size + "&nbsp;byte<p>" });
}

const std::string Table = "<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">";

// A cell of a table with several columns.
std::string tableCell(const std::string& src, const std::string& name, const std::string& size)
{
    // The cell's content is the same as on a one-column page; with several columns only the TD
    // lines are added around it.
    return crlfLines({ "    <TD>" }) + plainCell(src, name, size) + crlfLines({ "    </TD>" });
}

// Googletest builds a new fixture object for each test, so files, options and recorded page names
// do not leak from one test to the next.
class GalleryPages : public testing::Test {
protected:
    void SetUp() override
    {
        // The names are chosen against the format order: a.gif comes first by name, but the JPG
        // group is written first. 1234 bytes also exercises the dot in the size, while 5 bytes
        // needs none.
        tree.makeFile("pics/b.jpg", 1234);
        tree.makeFile("pics/a.gif", 5);
        options.LastDir = tree.path("pics");
    }

    // May be called repeatedly in one test. The directory keeps its files in between, so a later
    // run meets the page of the earlier one and replaces its content.
    GalleryOutcome generate()
    {
        // Without this, a second run would append to the names of the first and the comparison
        // with result.Pages would fail.
        pages.clear();
        GalleryCallbacks callbacks;
        // The callback captures this, which is fine because it is used only while createGallery
        // runs inside this method.
        callbacks.PageWritten = [this](const std::string& name) { pages.push_back(name); };
        const GalleryResult result = createGallery(options, callbacks);
        // The result lists the pages as they were reported, in the same order.
        EXPECT_EQ(result.Pages, pages);
        return result.Outcome;
    }

    // Names are taken relative to the image directory. Pages written elsewhere have to be read
    // through tree.read.
    std::string readPage(const std::string& name) const { return tree.read("pics/" + name); }

    ScratchDir tree;
    GalleryOptions options;
    std::vector<std::string> pages;
};

TEST_F(GalleryPages, DefaultOptionsWriteOnePageWithJpgBeforeGif)
{
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string dir = tree.path("pics");
    EXPECT_EQ(readPage("images.html"),
        classicHead("Images: " + dir) + classicHeadings("Images:", dir) + crlfLines({ "</CENTER>" })
            + plainCell("b.jpg", "b.jpg", "1.234") + plainCell("a.gif", "a.gif", "5") + classicEnd());
    EXPECT_EQ(pages, std::vector<std::string> { "images.html" });
    // The full listing shows that the run leaves one new file behind and no others beside the
    // images.
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a.gif", "b.jpg", "images.html" }));
}

// The expected order is JPG, JPEG, GIF, PNG, WEBP, HEIC, AVIF, whatever the file names. Three runs
// over the same files show the later formats left out, then added, then partly selected.
TEST_F(GalleryPages, LaterFormatsAreFoundOnlyWhenTickedAndFollowTheEstablishedOnesInTableOrder)
{
    tree.makeFile("pics/c.webp", 7);
    // The upper-case extension checks that formats are matched without regard to case, while the
    // page keeps the name as it is on disk.
    tree.makeFile("pics/d.AVIF", 8);
    tree.makeFile("pics/e.heic", 9);
    tree.makeFile("pics/f.png", 10);
    tree.makeFile("pics/g.jpeg", 11);
    const std::string dir = tree.path("pics");
    const std::string established = plainCell("b.jpg", "b.jpg", "1.234") + plainCell("g.jpeg", "g.jpeg", "11")
        + plainCell("a.gif", "a.gif", "5") + plainCell("f.png", "f.png", "10");
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("Images: " + dir) + classicHeadings("Images:", dir) + crlfLines({ "</CENTER>" }) + established
            + classicEnd());

    // With all three ticked, e.heic stands before d.AVIF, which a sort by name alone would turn
    // round.
    options.WEBP = options.HEIC = options.AVIF = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("Images: " + dir) + classicHeadings("Images:", dir) + crlfLines({ "</CENTER>" }) + established
            + plainCell("c.webp", "c.webp", "7") + plainCell("e.heic", "e.heic", "9")
            + plainCell("d.AVIF", "d.AVIF", "8") + classicEnd());

    // Only WEBP and AVIF remain ticked, so the established formats can be switched off too and the
    // rest keep their relative order.
    options.JPG = options.JPEG = options.GIF = options.PNG = options.HEIC = false;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("Images: " + dir) + classicHeadings("Images:", dir) + crlfLines({ "</CENTER>" })
            + plainCell("c.webp", "c.webp", "7") + plainCell("d.AVIF", "d.AVIF", "8") + classicEnd());
}

TEST_F(GalleryPages, LinksToOddNamesCannotRunScriptOrMissTheFile)
{
    // The fixture's own images go first, so the page holds nothing but the two odd names.
    std::filesystem::remove(tree.path("pics/b.jpg"));
    std::filesystem::remove(tree.path("pics/a.gif"));
    // A link starting with "javascript:" would be read as a URL scheme. The "./" expected in front
    // makes it a relative path, so the browser looks for the file.
    tree.makeFile("pics/javascript:void(0).jpg", 7);
    // The lone byte E9 is not valid UTF-8. The link must carry it as %E9 to reach the file,
    // whereas the visible name keeps the raw byte; the space stays as it is in both.
    tree.makeFile("pics/caf\xE9 .jpg", 8);
    options.UsePreview = true;
    options.HideImageDir = true;
    options.UsePageCaption = false;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const auto cell = [](const std::string& url, const std::string& name, const std::string& size) {
        return crlfLines({ "      <A HREF=\"" + url + "\">", "      <img src=\"" + url + "\" BORDER=\"0\"></A><br>",
            "      " + name + "&nbsp;&nbsp;" + size + "&nbsp;byte<p>" });
    };
    // With caption and directory both hidden, the title is empty and no heading lines appear, so
    // CENTER closes directly after the head.
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ "</CENTER>" }) + cell("caf%E9 .jpg", "caf\xE9 .jpg", "8")
            + cell("./javascript:void(0).jpg", "javascript:void(0).jpg", "7") + classicEnd());
}

// "&#133;" in a link would be read as "…" (the page's code page has that character at byte
// 133), so the link would miss the file: a C1 control goes into links as its UTF-8 bytes.
TEST_F(GalleryPages, LinksToNamesWithC1ControlsFindTheFile)
{
    std::filesystem::remove(tree.path("pics/b.jpg"));
    std::filesystem::remove(tree.path("pics/a.gif"));
    // C2 85 and C2 80 are the UTF-8 forms of U+0085 and U+0080. The link expects both bytes of
    // each, as in %C2%85, while the visible name expects the references &#133; and &#128;.
    tree.makeFile("pics/x\xC2\x85y\xC2\x80.jpg", 6);
    options.UsePreview = true;
    options.HideImageDir = true;
    options.UsePageCaption = false;
    // The background goes into a URL as well, so U+009F must come out as %C2%9F there too.
    options.BackgroundPattern = "tiles/b\xC2\x9Fg.gif";
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("", "<BODY BACKGROUND=\"tiles/b%C2%9Fg.gif\" BGCOLOR=#FFFFFF " + DarkText)
            + crlfLines({ "</CENTER>", "      <A HREF=\"x%C2%85y%C2%80.jpg\">",
                "      <img src=\"x%C2%85y%C2%80.jpg\" BORDER=\"0\"></A><br>",
                "      x&#133;y&#128;.jpg&nbsp;&nbsp;6&nbsp;byte<p>" })
            + classicEnd());
}

// Turns on nearly every cell setting at once to fix how the parts are ordered inside one cell:
// link, image with width, height and border, then the description in its font.
TEST_F(GalleryPages, EveryCellOptionWithColumnsAndCentreWithoutHeadings)
{
    // Together with b.jpg these make four JPGs, which is one full row of three and a row with a
    // single cell. The sizes 0, 999 and 1000 lie around the point where the dot appears.
    tree.makeFile("pics/c.jpg", 1000);
    tree.makeFile("pics/d.jpg", 0);
    tree.makeFile("pics/e.jpg", 999);
    tree.makeFile("pics/f.GIF", 1234567);
    options.Column = 3;
    options.Center = true;
    options.UsePageCaption = false;
    options.HideImageDir = true;
    options.UseWidth = true;
    options.PixelWidth = 120;
    options.UseHeight = true;
    options.PixelHeight = 90;
    options.UsePreview = true;
    options.UseFont = true;
    // Bold has no effect on the description: the expected font tag carries just the face and the
    // size, with 8 points becoming size 1.
    options.Font = FontSpec { .Name = "Verdana", .Size = 8, .Bold = true };
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);

    const auto cell = [](const std::string& name, const std::string& size) {
        return crlfLines({ "    <TD>", "      <A HREF=\"" + name + "\">",
            "      <img src=\"" + name + "\" width=120 height=90 BORDER=\"0\"></A><br>",
            "      <FONT face=\"Verdana\" size=\"1\">      " + name + "&nbsp;&nbsp;" + size
                + "&nbsp;byte      </FONT><p>",
            "    </TD>" });
    };
    const std::string row = "  <TR VAlign=bottom>";
    // The GIF group starts a new table instead of filling the two free places beside e.jpg.
    // 1234567 bytes reads "1234.567", as just the last three digits are split off.
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ Table, row }) + cell("b.jpg", "1.234") + cell("c.jpg", "1.000")
            + cell("d.jpg", "0") + crlfLines({ "  </TR>", row }) + cell("e.jpg", "999")
            + crlfLines({ "  </TR>", "</TABLE>", Table, row }) + cell("a.gif", "5") + cell("f.GIF", "1234.567")
            + crlfLines({ "  </TR>", "</TABLE>" }) + classicEnd(true));
}

TEST_F(GalleryPages, HiddenDescriptionsAndTitleFontWithoutCaption)
{
    options.HideImageName = true;
    options.HideImageSize = true;
    options.UseFont = true; // nothing to describe, so no description font either
    options.UsePageCaption = false;
    options.UseTitleFont = true;
    // 40 points gives size 7. The colour's low byte is red, so 0x0000FF appears as #FF0000, and
    // Bold adds no tag here.
    options.TitleFont = FontSpec { .Name = "Georgia", .Size = 40, .Bold = true, .Color = 0x0000FF };
    options.Color = 0x000000;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string dir = tree.path("pics");
    // The title begins with a space because the separator between caption and directory remains
    // when the caption is off. With name and size both hidden, a bare "<p>" line follows the image
    // to keep the spacing.
    EXPECT_EQ(readPage("images.html"),
        classicHead(" " + dir, "<BODY BGCOLOR=#000000 " + LightText)
            + crlfLines({ "  <H2>", "   <font face=\"Georgia\" color=\"#FF0000\" size=\"7\">", "    " + dir,
                "   </font>", "  </H2>", "  <P>", "    <HR>", "</CENTER>", "      <img src=\"b.jpg\"><br>", "<p>",
                "      <img src=\"a.gif\"><br>", "<p>" })
            + classicEnd());
}

TEST_F(GalleryPages, CaptionInTitleFontSharesItsLine)
{
    options.HideImageDir = true;
    options.UseTitleFont = true;
    // Contains one letter outside ASCII and three markup characters, so both kinds of encoding are
    // checked in the title and in the heading.
    options.PageCaption = "Z\xC3\xBCrich & Co <2024>";
    options.HideImageSize = true;
    options.JPG = false;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string caption = "Z&uuml;rich &amp; Co &lt;2024&gt;";
    // The caption follows the font tag on the same line, unlike the directory heading, which
    // begins on a new one. Hiding the directory also drops the H2 block with its "<P>" and "<HR>".
    EXPECT_EQ(readPage("images.html"),
        classicHead(caption)
            + crlfLines({ "  <H1>", "   <font face=\"Arial\" color=\"#000000\" size=\"4\">    " + caption, "   </font>",
                "  </H1>", "</CENTER>", "      <img src=\"a.gif\"><br>", "      a.gif<p>" })
            + classicEnd());
}

// Without a chosen sort the three formats would make three tables. Here the order by time runs
// across formats, so a GIF and a JPG share the first row.
TEST_F(GalleryPages, AChosenSortMakesOneTableAcrossFormats)
{
    tree.makeFile("pics/c.png", 7);
    // utimensat takes the access time and then the modification time, so both entries are set
    // alike. Fixed times keep the order independent of how quickly the files were created.
    const timespec old[2] = { { 1000, 0 }, { 1000, 0 } };
    const timespec young[2] = { { 2000, 0 }, { 2000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, tree.path("pics/b.jpg").c_str(), old, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, tree.path("pics/a.gif").c_str(), young, 0), 0);
    // c.png gets the same time as b.jpg, which makes a tie; the expected page has b.jpg first.
    ASSERT_EQ(::utimensat(AT_FDCWD, tree.path("pics/c.png").c_str(), old, 0), 0);
    options.Column = 2;
    options.Web.Sort = SortNewestFirst;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string dir = tree.path("pics");
    const std::string row = "  <TR VAlign=bottom>";
    EXPECT_EQ(readPage("images.html"),
        classicHead("Images: " + dir) + classicHeadings("Images:", dir) + crlfLines({ "</CENTER>", Table, row })
            + tableCell("a.gif", "a.gif", "5") + tableCell("b.jpg", "b.jpg", "1.234") + crlfLines({ "  </TR>", row })
            + tableCell("c.png", "c.png", "7") + crlfLines({ "  </TR>", "</TABLE>" }) + classicEnd());
}

// Reuses the helpers of GalleryPages but with its own files: at two images per page, three JPGs
// and one GIF put the first page break inside the JPG group.
class GalleryPaging : public GalleryPages {
protected:
    // Does not call the base SetUp, so b.jpg and a.gif do not exist in these tests. LastDir
    // therefore has to be set here as well.
    void SetUp() override
    {
        tree.makeFile("pics/j1.jpg", 1);
        tree.makeFile("pics/j2.jpg", 2);
        tree.makeFile("pics/j3.jpg", 3);
        tree.makeFile("pics/g1.gif", 4);
        options.LastDir = tree.path("pics");
        options.UseAmount = true;
        options.Amount = 2;
        options.HideImageDir = true;
        options.UsePageCaption = false;
    }
};

// j1 and j2 fill the first page and its row. On the second page j3 opens a table again as the rest
// of its group, and g1 then gets a separate table because its format differs.
TEST_F(GalleryPaging, BreakInsideAGroupContinuesItsTableOnTheNextPage)
{
    options.Column = 2;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string row = "  <TR VAlign=bottom>";
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ "</CENTER>", Table, row }) + tableCell("j1.jpg", "j1.jpg", "1")
            + tableCell("j2.jpg", "j2.jpg", "2") + crlfLines({ "  </TR>", "</TABLE>" })
            + classicNavigation("", nextArrow("images_1.html")) + classicEnd());
    EXPECT_EQ(readPage("images_1.html"),
        classicHead("") + crlfLines({ "</CENTER>", Table, row }) + tableCell("j3.jpg", "j3.jpg", "3")
            + crlfLines({ "  </TR>", "</TABLE>", Table, row }) + tableCell("g1.gif", "g1.gif", "4")
            + crlfLines({ "  </TR>", "</TABLE>" }) + classicNavigation(previousArrow("images.html"), "")
            + classicEnd());
    EXPECT_EQ(pages, (std::vector<std::string> { "images.html", "images_1.html" }));
}

// Two images in three columns leave the row unfinished when the page ends. That row closes with
// "</TR>" at the line start, while a row that is full, or the last of its group, closes with two
// leading spaces.
TEST_F(GalleryPaging, BreakInAPartlyFilledRowClosesItWithoutIndent)
{
    options.Column = 3;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string row = "  <TR VAlign=bottom>";
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ "</CENTER>", Table, row }) + tableCell("j1.jpg", "j1.jpg", "1")
            + tableCell("j2.jpg", "j2.jpg", "2") + crlfLines({ "</TR>", "</TABLE>" })
            + classicNavigation("", nextArrow("images_1.html")) + classicEnd());
}

// Removing j3 makes the end of the JPG group fall on the page limit. The expected first page then
// has a table without rows before the navigation, and g1 stands in a table of its own on the
// second page.
TEST_F(GalleryPaging, PageFullAtTheEndOfAGroupLeavesAnEmptyTable)
{
    std::filesystem::remove(tree.path("pics/j3.jpg"));
    options.Column = 2;
    options.Center = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string row = "  <TR VAlign=bottom>";
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ Table, row }) + tableCell("j1.jpg", "j1.jpg", "1")
            + tableCell("j2.jpg", "j2.jpg", "2") + crlfLines({ "  </TR>", "</TABLE>", Table, "</TABLE>" })
            + classicNavigation("", nextArrow("images_1.html")) + classicEnd(true));
    EXPECT_EQ(readPage("images_1.html"),
        classicHead("") + crlfLines({ Table, row }) + tableCell("g1.gif", "g1.gif", "4")
            + crlfLines({ "  </TR>", "</TABLE>" }) + classicNavigation(previousArrow("images.html"), "")
            + classicEnd(true));
}

// Five images at two per page give pages of 2, 2 and 1. With one column there are no tables, so j3
// and g1 follow each other on the middle page with nothing between the two formats.
TEST_F(GalleryPaging, ThreePagesLinkBackAndForthWithOneColumn)
{
    tree.makeFile("pics/g2.gif", 5);
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ "</CENTER>" }) + plainCell("j1.jpg", "j1.jpg", "1")
            + plainCell("j2.jpg", "j2.jpg", "2") + classicNavigation("", nextArrow("images_1.html")) + classicEnd());
    // The middle page is the one with both links: back to "images.html", which has no number, and
    // on to "images_2.html".
    EXPECT_EQ(readPage("images_1.html"),
        classicHead("") + crlfLines({ "</CENTER>" }) + plainCell("j3.jpg", "j3.jpg", "3")
            + plainCell("g1.gif", "g1.gif", "4")
            + classicNavigation(previousArrow("images.html"), nextArrow("images_2.html")) + classicEnd());
    EXPECT_EQ(readPage("images_2.html"),
        classicHead("") + crlfLines({ "</CENTER>" }) + plainCell("g2.gif", "g2.gif", "5")
            + classicNavigation(previousArrow("images_1.html"), "") + classicEnd());
}

TEST_F(GalleryPaging, CustomLinkTextsEncodedAndInTheNavigationFont)
{
    std::filesystem::remove(tree.path("pics/g1.gif"));
    // One image per page over three JPGs makes images_1.html a middle page, where the previous and
    // the next text can be checked together.
    options.Amount = 1;
    options.UsePreviousText = true;
    options.TextPreviousImageFile = "Zur\xC3\xBC"
                                    "ck & weiter";
    options.UseNextText = true;
    options.TextNextImageFile = ""; // empty text: the arrow stands
    options.HideImageSize = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images_1.html"),
        classicHead("") + crlfLines({ "</CENTER>", "      <img src=\"j2.jpg\"><br>", "      j2.jpg<p>" })
            + classicNavigation(crlfLines({ "    <A HREF=\"images.html\"><B>Zur&uuml;ck &amp; weiter</B></A>" }),
                nextArrow("images_2.html"))
            + classicEnd());

    // The second run keeps the previous-page text from above. The navigation font replaces the
    // "<B>" around the link text with its own tags, here b and i from the FontSpec.
    options.UseNavFont = true;
    options.NavFont = FontSpec { .Name = "Tahoma", .Size = 14, .Bold = true, .Italic = true };
    options.TextNextImageFile = "Next";
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images_1.html"),
        classicHead("") + crlfLines({ "</CENTER>", "      <img src=\"j2.jpg\"><br>", "      j2.jpg<p>" })
            + classicNavigation(
                crlfLines({ "    <A HREF=\"images.html\"><b><i><FONT face=\"Tahoma\" size=\"4\">Zur&uuml;ck "
                            "&amp; weiter</FONT></i></b></A>" }),
                crlfLines(
                    { "    <A HREF=\"images_2.html\"><b><i><FONT face=\"Tahoma\" size=\"4\">Next</FONT></i></b></A>" }))
            + classicEnd());
}

// Two images with a limit of two just fit one page. The navigation table is still written, with
// both cells empty, since there is nothing to link to.
TEST_F(GalleryPaging, OnePageWithExactlyAmountImagesHasAnEmptyNavigation)
{
    std::filesystem::remove(tree.path("pics/j3.jpg"));
    std::filesystem::remove(tree.path("pics/g1.gif"));
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    EXPECT_EQ(readPage("images.html"),
        classicHead("") + crlfLines({ "</CENTER>" }) + plainCell("j1.jpg", "j1.jpg", "1")
            + plainCell("j2.jpg", "j2.jpg", "2") + classicNavigation("", "") + classicEnd());
}

TEST_F(GalleryPaging, FullOutputPathInsideTheImageDirectoryShortensLaterNames)
{
    std::filesystem::remove(tree.path("pics/g1.gif"));
    // A full path makes the image links file URLs even though the page lies beside the images.
    options.OutputFile = tree.path("pics/gallery.htm");
    options.HideImageSize = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string prefix = "file://" + tree.path("pics") + "/";
    EXPECT_EQ(readPage("gallery.htm"),
        classicHead("")
            + crlfLines({ "</CENTER>", "      <img src=\"" + prefix + "j1.jpg\"><br>", "      j1.jpg<p>",
                "      <img src=\"" + prefix + "j2.jpg\"><br>", "      j2.jpg<p>" })
            + classicNavigation("", nextArrow("gallery_1.htm")) + classicEnd());
    EXPECT_EQ(readPage("gallery_1.htm"),
        classicHead("") + crlfLines({ "</CENTER>", "      <img src=\"" + prefix + "j3.jpg\"><br>", "      j3.jpg<p>" })
            + classicNavigation(previousArrow("gallery.htm"), "") + classicEnd());
    // The first page is reported under the path the user gave, and the later one by its name
    // relative to the image directory.
    EXPECT_EQ(pages, (std::vector<std::string> { tree.path("pics/gallery.htm"), "gallery_1.htm" }));
}

TEST_F(GalleryPaging, OutputInASubfolderLinksItsPagesByTheirOwnNames)
{
    std::filesystem::remove(tree.path("pics/g1.gif"));
    tree.makeDir("pics/web");
    options.OutputFile = tree.path("pics/web/g.html");
    options.HideImageName = true;
    options.HideImageSize = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string prefix = "file://" + tree.path("pics") + "/";
    // The back link is "g.html" without "web/", because a browser resolves it from the page's own
    // folder.
    EXPECT_EQ(readPage("web/g_1.html"),
        classicHead("") + crlfLines({ "</CENTER>", "      <img src=\"" + prefix + "j3.jpg\"><br>", "<p>" })
            + classicNavigation(previousArrow("g.html"), "") + classicEnd());
    EXPECT_NE(readPage("web/g.html").find(nextArrow("g_1.html")), std::string::npos);
    // Reported names are relative to the image directory, so "web/g_1.html" differs from the
    // "g_1.html" used in the link.
    EXPECT_EQ(pages, (std::vector<std::string> { tree.path("pics/web/g.html"), "web/g_1.html" }));
}

TEST_F(GalleryPaging, OutputOutsideTheImageDirectoryUsesFullPaths)
{
    std::filesystem::remove(tree.path("pics/g1.gif"));
    // "pics2" begins with the same letters as "pics", so a plain text comparison of the paths
    // would take it for a place inside the image directory.
    tree.makeDir("pics2");
    // Without an extension the page number is put at the end of the name, giving "images_1".
    options.OutputFile = tree.path("pics2/images");
    options.HideImageName = true;
    options.HideImageSize = true;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string prefix = "file://" + tree.path("pics") + "/";
    EXPECT_EQ(tree.read("pics2/images_1"),
        classicHead("") + crlfLines({ "</CENTER>", "      <img src=\"" + prefix + "j3.jpg\"><br>", "<p>" })
            + classicNavigation(previousArrow(tree.path("pics2/images")), "") + classicEnd());
    EXPECT_EQ(tree.list("pics2"), (std::vector<std::string> { "images", "images_1" }));
    EXPECT_EQ(pages, (std::vector<std::string> { tree.path("pics2/images"), tree.path("pics2/images_1") }));
}

struct BodyCase {
    // Becomes part of the test's name, so it must be unique and use only letters and digits to
    // suit googletest.
    const char* name;
    std::string pattern; // "@" stands for the image directory, "^" for the test's root
    ColorValue color;
    // The expected BODY line up to its closing bracket. A "^" here is also replaced by the test's
    // root, which is not known until the test runs.
    std::string body;
};

// Googletest finds this through the type's namespace and shows the case name in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inherits the SetUp of GalleryPages, so there are images to show and the run writes a page for
// each case.
class GalleryBody : public GalleryPages, public testing::WithParamInterface<BodyCase> { };

TEST_P(GalleryBody, BackgroundAndTextColours)
{
    std::string pattern = GetParam().pattern;
    // Only the first character is a placeholder, and what follows is appended directly.
    // "@2/bg.gif" thus becomes the path of a sibling "pics2", not of something below "pics".
    if (!pattern.empty() && pattern[0] == '@')
        pattern = tree.path("pics") + pattern.substr(1);
    else if (!pattern.empty() && pattern[0] == '^')
        pattern = tree.root() + pattern.substr(1);
    options.BackgroundPattern = pattern;
    options.Color = GetParam().color;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    std::string expected = GetParam().body;
    // Replaces the first "^" only, which is enough as long as an expected line holds no more than
    // one.
    if (const auto root = expected.find('^'); root != std::string::npos)
        expected.replace(root, 1, tree.root());
    const std::string page = readPage("images.html");
    // Cuts out the single line from "<BODY" up to its CR LF, so these cases stay independent of
    // headings and images.
    const auto start = page.find("<BODY");
    EXPECT_EQ(page.substr(start, page.find("\r\n", start) - start), expected);
}

// Colours have blue in the high byte: yellow is 0x00FFFF, prints as FFFF00 and gets light text,
// while pure blue gets dark text. A pattern below the image directory becomes relative, and one
// outside becomes a file URL in which "#" is written %23, as it would otherwise start a fragment.
INSTANTIATE_TEST_SUITE_P(Bodies, GalleryBody,
    testing::Values(BodyCase { "WhiteGetsDarkText", "", 0xFFFFFF, "<BODY BGCOLOR=#FFFFFF " + DarkText },
        BodyCase { "BlackGetsLightText", "", 0, "<BODY BGCOLOR=#000000 " + LightText },
        BodyCase { "YellowGetsLightTextSinceBlueWeighsMost", "", 0x00FFFF, "<BODY BGCOLOR=#FFFF00 " + LightText },
        BodyCase { "BlueGetsDarkText", "", 0xFF0000, "<BODY BGCOLOR=#0000FF " + DarkText },
        BodyCase { "PatternBelowTheImageDirectoryIsRelative", "@/tiles/bg.gif", 0xFFFFFF,
            "<BODY BACKGROUND=\"tiles/bg.gif\" BGCOLOR=#FFFFFF " + DarkText },
        BodyCase { "RelativePatternLiesBesideTheImages", "tiles/bg.gif", 0xFFFFFF,
            "<BODY BACKGROUND=\"tiles/bg.gif\" BGCOLOR=#FFFFFF " + DarkText },
        BodyCase { "PatternOutsideIsAFileUrl", "^/pat/b g#1.gif", 0xFFFFFF,
            "<BODY BACKGROUND=\"file://^/pat/b g%231.gif\" BGCOLOR=#FFFFFF " + DarkText },
        BodyCase { "SiblingWithTheSamePrefixIsOutside", "@2/bg.gif", 0xFFFFFF,
            "<BODY BACKGROUND=\"file://^/pics2/bg.gif\" BGCOLOR=#FFFFFF " + DarkText }),
    [](const testing::TestParamInfo<BodyCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(GalleryPages, NamesThatLookLikeMarkupCannotChangeThePage)
{
    // In links "%", "#" and "?" must become %25, %23 and %3F, because a URL gives them a meaning
    // of their own. The visible name keeps them and escapes just the markup characters.
    tree.makeFile("pics/x&y <b>\"q\" 100%#1?.png", 3);
    // The two letters need different treatment: "\xC3\xBC" fits the page's code page and becomes
    // the byte FC, while "\xC5\x82" does not and becomes &#322;. The JPG comes first in the page
    // because of its format.
    tree.makeFile("pics/Z\xC3\xBCrich/\xC5\x82"
                  "a.jpg",
        2);
    std::filesystem::remove(tree.path("pics/b.jpg"));
    std::filesystem::remove(tree.path("pics/a.gif"));
    options.IncludeSubDirs = true;
    options.UsePreview = true;
    options.UsePageCaption = false;
    options.HideImageDir = true;
    options.UseFont = true;
    // The quotes would end the face attribute and start a new one. As &quot; they stay part of the
    // font name.
    options.Font.Name = "Evil\" onload=\"x";
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    const std::string font = "      <FONT face=\"Evil&quot; onload=&quot;x\" size=\"3\">";
    EXPECT_EQ(readPage("images.html"),
        classicHead("")
            + crlfLines({ "</CENTER>", "      <A HREF=\"Z\xFCrich/&#322;a.jpg\">",
                "      <img src=\"Z\xFCrich/&#322;a.jpg\" BORDER=\"0\"></A><br>",
                font + "      Z\xFCrich/&#322;a.jpg&nbsp;&nbsp;2&nbsp;byte      </FONT><p>",
                "      <A HREF=\"x&amp;y &lt;b&gt;&quot;q&quot; 100%25%231%3F.png\">",
                "      <img src=\"x&amp;y &lt;b&gt;&quot;q&quot; 100%25%231%3F.png\" BORDER=\"0\"></A><br>",
                font + "      x&amp;y &lt;b&gt;&quot;q&quot; 100%#1?.png&nbsp;&nbsp;3&nbsp;byte      </FONT><p>" })
            + classicEnd());
}

// The same name is written in two ways: the title holds &uuml; for the letter, the heading its
// single byte FC. The ampersand is escaped in both.
TEST_F(GalleryPages, DirectoryNameEncodedInTheTitleAndEscapedInTheHeading)
{
    tree.makeFile("Tom & J\xC3\xBCrg/a.gif", 1);
    options.LastDir = tree.path("Tom & J\xC3\xBCrg");
    options.UsePageCaption = false;
    ASSERT_EQ(generate(), GalleryOutcome::PagesWritten);
    // readPage looks below "pics", so this page has to be read from the tree by its own path.
    const std::string page = tree.read("Tom & J\xC3\xBCrg/images.html");
    EXPECT_NE(page.find("  <TITLE> " + tree.root() + "/Tom &amp; J&uuml;rg</TITLE>\r\n"), std::string::npos);
    EXPECT_NE(page.find("  <H2>\r\n    " + tree.root() + "/Tom &amp; J\xFCrg\r\n"), std::string::npos);
}

} // namespace
