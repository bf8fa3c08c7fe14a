// SPDX-License-Identifier: MIT
// Whole modern pages compared byte for byte with the text built here.
#include "PageLines.h"
#include "ScratchDir.h"

#include "common/PathRules.h"
#include "gallery/pages/modern/ModernPageWriter.h"
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/pages/modern/ReadableSize.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <initializer_list>
#include <map>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Lines as a modern page holds them, each ended by LF.
using test::lfLines;

// What stands in a page for its style sheet, which ModernStyleSheetTest checks.
const std::string SheetMark = "(the style sheet of the page's options)\n";

// The header is inserted as finished markup right after the body tag, so an empty string gives a
// page with no header element. The text ends inside an open main element, which modernEnd has to
// close.
std::string modernHead(const std::string& title, const std::string& header)
{
    return lfLines({ "<!DOCTYPE html>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
               "<meta name=\"generator\" content=\"Lumigal\">", "<title>" + title + "</title>", "<style>" })
        + SheetMark + lfLines({ "</style>", "</head>", "<body>" }) + header + lfLines({ "<main>" });
}

std::string modernHeader(const std::string& caption, const std::string& folder)
{
    return lfLines({ "<header>", "<h1>" + caption + "</h1>", "<h2>" + folder + "</h2>", "<hr>", "</header>" });
}

// Starts with a space so that it can follow the alt attribute directly. The tests expect it on the
// images after the first row: after the first image with one column, and after the second when
// Column is 2.
const std::string Lazy = " loading=\"lazy\" decoding=\"async\"";

// An empty caption leaves out the whole figcaption element instead of writing an empty one.
std::string figureOf(const std::string& img, const std::string& caption)
{
    return lfLines({ "<figure>", img })
        + (caption.empty() ? "" : lfLines({ "<figcaption>" + caption + "</figcaption>" })) + lfLines({ "</figure>" });
}

// The text in more is placed directly before the closing bracket, so it must bring its own leading
// space. Both src and alt are inserted as given, which means that the caller passes them already
// encoded and escaped.
std::string imgTag(const std::string& src, const std::string& alt, const std::string& more = "")
{
    return "<img src=\"" + src + "\" alt=\"" + alt + "\"" + more + ">";
}

std::string captionOf(const std::string& name, const std::string& size)
{
    return "<span class=\"name\">" + name + "</span> <span class=\"size\">" + size + "</span>";
}

// The navigation stands between the end of main and the end of body. It must be complete lines
// with their LF, because nothing is added between the parts.
std::string modernEnd(const std::string& navigation = "")
{
    return lfLines({ "</main>" }) + navigation + lfLines({ "</body>", "</html>" });
}

class ModernPages : public testing::Test {
protected:
    // The names run against the order of the formats: b.jpg comes before a.gif on a page because
    // JPEG files form an earlier group, although a.gif sorts first by name. OutputFile stays
    // unset, so the pages go into the image folder under the name images.html.
    void SetUp() override
    {
        tree.makeFile("pics/b.jpg", 1234);
        tree.makeFile("pics/a.gif", 5);
        options.LastDir = tree.path("pics");
        options.Style = ModernStyle;
    }

    // Uses EXPECT and not ASSERT, because the ASSERT macros can only be used in functions that
    // return void. After a failed run the caller therefore still goes on with whatever list of
    // pages came back.
    std::vector<std::string> generate()
    {
        const GalleryResult result = createGallery(options);
        EXPECT_EQ(result.Outcome, GalleryOutcome::PagesWritten);
        return result.Pages;
    }

    // A page of the run with its style sheet, which must be the one of the run's options (its
    // link to the background pattern given), cut down to SheetMark: a change of the sheet then
    // fails the sheet's own tests and not every page's.
    std::string readPage(const std::string& relative, const std::string& backgroundUrl = "")
    {
        // The expected sheet is built anew from the current options, so a test must not change
        // them between the run and this call.
        std::string page = tree.read(relative);
        const std::string sheet = "<style>\n" + modernStyleSheet(makeRunPlan(options), backgroundUrl) + "</style>\n";
        const std::size_t at = page.find(sheet);
        // When the sheet is not found, the page is returned uncut. The caller's comparison then
        // fails as well, and its output shows the sheet that was really written.
        if (at == std::string::npos)
            ADD_FAILURE() << relative << " lacks the style sheet of its options:\n" << page;
        else
            page.replace(at, sheet.size(), "<style>\n" + SheetMark + "</style>\n");
        return page;
    }

    // Each test changes these options before it runs the gallery. The scratch folder holds both
    // the images and the pages written beside them.
    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(ModernPages, DefaultOptionsWriteOneResponsivePageWithTheFolderName)
{
    EXPECT_EQ(generate(), std::vector<std::string> { "images.html" });
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("Images: pics", modernHeader("Images:", "pics"))
            + figureOf(imgTag("b.jpg", "b.jpg"), captionOf("b.jpg", "1.2 KB"))
            + figureOf(imgTag("a.gif", "a.gif", Lazy), captionOf("a.gif", "5 bytes")) + modernEnd());
}

TEST_F(ModernPages, ColumnsCentreSizesFontsAndColourWithoutHeadings)
{
    // This is 1572864 bytes, which a page shows as "1.5 MB". As a second JPEG the file comes after
    // b.jpg and before the GIF.
    tree.makeFile("pics/c.jpg", 3 * 1024 * 1024 / 2);
    options.Column = 2;
    options.Center = true;
    // Without the page caption and the folder name no header element is left at all, and the title
    // shrinks from "Images: pics" to "pics".
    options.UsePageCaption = false;
    options.HideImageDir = true;
    options.UseWidth = true;
    // Only the width is set; the height of 90 expected below follows from the ratio 4:3, as 120 *
    // 3 / 4.
    options.PixelWidth = 120;
    // The preview option is what wraps each image in a link to its file; the test with default
    // options expects bare images.
    options.UsePreview = true;
    options.UseFont = true;
    // The quote and the closing style tag in the font name would end the style sheet early if they
    // were written as typed. readPage finds the sheet only if the page holds it exactly as
    // modernStyleSheet returns it for this font.
    options.Font = FontSpec { .Name = "Ver\"dana</style>", .Size = 8, .Bold = true, .Color = 0x0000FF };
    options.Color = 0x000000;
    ASSERT_EQ(generate().size(), 1u);

    const auto cell = [](const std::string& name, const std::string& size, const std::string& lazy) {
        return figureOf(
            "<a href=\"" + name + "\">" + imgTag(name, name, " width=\"120\" height=\"90\"" + lazy) + "</a>",
            captionOf(name, size));
    };
    // With two columns the first two images make up the first row, so b.jpg and c.jpg load at once
    // and only a.gif is lazy.
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("pics", "") + cell("b.jpg", "1.2 KB", "") + cell("c.jpg", "1.5 MB", "")
            + cell("a.gif", "5 bytes", Lazy) + modernEnd());
}

TEST_F(ModernPages, HiddenNamesAndSizesAndTitleFontWithOnlyTheFolderHeading)
{
    // With the name and the size both hidden nothing is left to show, so the figure below is
    // expected without a figcaption.
    options.HideImageName = true;
    options.HideImageSize = true;
    // With the caption text gone the folder name moves up from the second heading to the first,
    // and the title is the folder name alone.
    options.UsePageCaption = false;
    options.UseTitleFont = true;
    options.TitleFont
        = FontSpec { .Name = "Georgia", .Size = 20, .Italic = true, .Underline = true, .StrikeOut = true };
    options.UseHeight = true;
    // The reverse of setting the width: 90 * 4 / 3 gives the expected width of 120.
    options.PixelHeight = 90;
    // Leaves b.jpg as the only image on the page.
    options.GIF = false;
    ASSERT_EQ(generate().size(), 1u);
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("pics", lfLines({ "<header>", "<h1>pics</h1>", "<hr>", "</header>" }))
            + figureOf(imgTag("b.jpg", "b.jpg", " width=\"120\" height=\"90\""), "") + modernEnd());
}

TEST_F(ModernPages, OutputOutsideTheImageFolderLinksBackAndIsCreated)
{
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it: "\x9Fe" would be read as one escape and not as a byte and a letter.
    tree.makeFile("pics/sub dir/Gr\xC3\xBC\xC3\x9F"
                  "e & <Freunde> 100% #1?.png",
        2048);
    // This file has two parts in the test: it is the background pattern and, being a PNG in the
    // image folder, also the first cell.
    tree.makeFile("pics/tile.png", 10);
    options.IncludeSubDirs = true;
    // Only PNG files are left, so b.jpg and a.gif from SetUp do not appear.
    options.JPG = options.JPEG = options.GIF = false;
    // Nothing in the test makes the folder site/new, so the run has to create it. The output path
    // is absolute, and so is the page path that the run reports, unlike the bare "images.html" of
    // the default case.
    options.OutputFile = tree.path("site/new/index.html");
    options.BackgroundPattern = "tile.png";
    options.UsePreview = true;
    ASSERT_EQ(generate(), std::vector<std::string> { tree.path("site/new/index.html") });

    // Each byte of the UTF-8 text is encoded on its own, so one umlaut becomes %C3%BC, while the
    // slashes stay. A "#" or "?" left as it is would cut the path short, since a browser reads a
    // fragment or a query from there. The two steps up lead from site/new to the folder that also
    // holds pics.
    const std::string url = "../../pics/sub%20dir/Gr%C3%BC%C3%9Fe%20%26%20%3CFreunde%3E%20100%25%20%231%3F.png";
    // The caption shows the path from the image folder, with markup characters escaped but nothing
    // percent-encoded.
    const std::string name = "sub dir/Gr\xC3\xBC\xC3\x9F"
                             "e &amp; &lt;Freunde&gt; 100% #1?.png";
    // The alt text holds the file name alone, without the subfolder that the caption shows.
    const std::string alt = "Gr\xC3\xBC\xC3\x9F"
                            "e &amp; &lt;Freunde&gt; 100% #1?.png";
    EXPECT_EQ(readPage("site/new/index.html", "../../pics/tile.png"),
        modernHead("Images: pics", modernHeader("Images:", "pics"))
            + figureOf("<a href=\"../../pics/tile.png\">" + imgTag("../../pics/tile.png", "tile.png") + "</a>",
                captionOf("tile.png", "10 bytes"))
            + figureOf("<a href=\"" + url + "\">" + imgTag(url, alt, Lazy) + "</a>", captionOf(name, "2.0 KB"))
            + modernEnd());
    const std::string page = tree.read("site/new/index.html");
    // A page must work wherever the tree is copied to, so it may contain neither a file address
    // nor the absolute path of the scratch folder.
    EXPECT_EQ(page.find("file:"), std::string::npos);
    EXPECT_EQ(page.find(tree.path("")), std::string::npos);
}

// The cells go from the image folder into a subfolder and back, each linking into its own.
TEST_F(ModernPages, ImagesAfterThoseOfAnotherFolderLinkIntoTheirOwn)
{
    tree.makeFile("pics/sub/c.jpg", 3);
    options.IncludeSubDirs = true;
    options.OutputFile = tree.path("out/index.html");
    ASSERT_EQ(generate(), std::vector<std::string> { tree.path("out/index.html") });

    // Both JPEG files come before the GIF although one lies in the subfolder: the format groups
    // span the folders. Each src starts from the out folder, so only c.jpg has "sub/" in its link.
    EXPECT_EQ(readPage("out/index.html"),
        modernHead("Images: pics", modernHeader("Images:", "pics"))
            + figureOf(imgTag("../pics/b.jpg", "b.jpg"), captionOf("b.jpg", "1.2 KB"))
            + figureOf(imgTag("../pics/sub/c.jpg", "c.jpg", Lazy), captionOf("sub/c.jpg", "3 bytes"))
            + figureOf(imgTag("../pics/a.gif", "a.gif", Lazy), captionOf("a.gif", "5 bytes")) + modernEnd());
}

TEST_F(ModernPages, PagesLinkWithRelAndCustomTextsAndNumbers)
{
    tree.makeFile("pics/c.jpg", 1);
    options.UseAmount = true;
    // With one image on each page, three images give a chain of three pages. The first file has no
    // number, so the file names end in _1 and _2 where the links read 2 and 3.
    options.Amount = 1;
    options.UseNextText = true;
    options.TextNextImageFile = "Weiter \xE2\x86\x92 & mehr";
    options.UseNavFont = true;
    options.NavFont = FontSpec { .Name = "Arial", .Size = 14 };
    EXPECT_EQ(generate(), (std::vector<std::string> { "images.html", "images_1.html", "images_2.html" }));

    // Builds the expected navigation for one page. Here current counts from 0 while the link texts
    // count from 1; with current 1 the link to images_1.html reads "2" and carries aria-current.
    // Either of previous and next may be empty, and otherwise must end with LF.
    const auto navigation = [](const std::string& previous, int current, const std::string& next) {
        std::string nav = "<nav aria-label=\"Pages\">\n" + previous;
        const char* names[] = { "images.html", "images_1.html", "images_2.html" };
        for (int i = 0; i < 3; ++i)
            nav += std::string("<a href=\"") + names[i] + "\"" + (i == current ? " aria-current=\"page\"" : "") + ">"
                + std::to_string(i + 1) + "</a>\n";
        return nav + next + "</nav>\n";
    };
    // Starts with the quote that closes the rel attribute, so that the calls below only add the
    // address and the word next before it. The arrow stays UTF-8 while the ampersand is escaped.
    const std::string next = "\">Weiter \xE2\x86\x92 &amp; mehr</a>\n";
    const std::string head = modernHead("Images: pics", modernHeader("Images:", "pics"));
    // A middle page has both links. Only the text for the next page was replaced, so the link back
    // keeps its default text. The one image of a page is also its first, so none of the three
    // pages has a lazy image.
    EXPECT_EQ(readPage("pics/images_1.html"),
        head + figureOf(imgTag("c.jpg", "c.jpg"), captionOf("c.jpg", "1 byte"))
            + modernEnd(navigation("<a href=\"images.html\" rel=\"prev\">&laquo; Previous</a>\n", 1,
                "<a href=\"images_2.html\" rel=\"next" + next)));
    // The first page has no link back, and its numbers start the navigation.
    EXPECT_EQ(readPage("pics/images.html"),
        head + figureOf(imgTag("b.jpg", "b.jpg"), captionOf("b.jpg", "1.2 KB"))
            + modernEnd(navigation("", 0, "<a href=\"images_1.html\" rel=\"next" + next)));
    // The last page has no link forward, even though a text for it is set.
    EXPECT_EQ(readPage("pics/images_2.html"),
        head + figureOf(imgTag("a.gif", "a.gif"), captionOf("a.gif", "5 bytes"))
            + modernEnd(navigation("<a href=\"images_1.html\" rel=\"prev\">&laquo; Previous</a>\n", 2, "")));
}

TEST_F(ModernPages, LongChainsShowNearbyPageNumbersOnly)
{
    // Together with b.jpg and a.gif this makes 22 images, which at two to a page gives 11 pages.
    // Starting at 100 keeps each number at three digits, so that the order by name is also the
    // order by number.
    for (int i = 0; i < 20; ++i)
        tree.makeFile("pics/p" + std::to_string(100 + i) + ".png", 1);
    options.UseAmount = true;
    options.Amount = 2;
    ASSERT_EQ(generate().size(), 11u);
    // The file numbered 5 is the sixth page. The navigation then holds the first page, a gap,
    // pages 4 to 8, a gap and the last page: the current page with two neighbours on each side,
    // plus both ends.
    const std::string page = tree.read("pics/images_5.html");
    // Cuts the page from the link back to its end, so that the comparison needs neither the sheet
    // nor the cells. If that link is missing, substr throws and the test fails here.
    const std::string numbers = page.substr(page.find("rel=\"prev\""));
    EXPECT_EQ(numbers,
        "rel=\"prev\">&laquo; Previous</a>\n<a href=\"images.html\">1</a>\n<span>&hellip;</span>\n"
        "<a href=\"images_3.html\">4</a>\n<a href=\"images_4.html\">5</a>\n"
        "<a href=\"images_5.html\" aria-current=\"page\">6</a>\n<a href=\"images_6.html\">7</a>\n"
        "<a href=\"images_7.html\">8</a>\n<span>&hellip;</span>\n<a href=\"images_10.html\">11</a>\n"
        "<a href=\"images_6.html\" rel=\"next\">Next &raquo;</a>\n</nav>\n</body>\n</html>\n");
}

TEST_F(ModernPages, CaptionsFromTextFilesShowAsTypedAndNeverAsMarkup)
{
    // The first line becomes the title and the other lines the description, joined by br tags. The
    // line ends are CRLF, and neither a CR nor the last line end may leave a trace on the page.
    tree.writeFile("pics/b.txt",
        "Fish & Chips \xC3\xBC \xE2\x82\xAC\r\n\xE6\xBC\xA2\xE5\xAD\x97 line one\r\n<script>alert(\"x\")</script>\r\n");
    // The empty first line means that there is no title. The description then also serves as the
    // alt text of the image.
    tree.writeFile("pics/c d.txt", "\nOnly a description, <b>no</b> title");
    tree.makeFile("pics/c d.png", 3);
    // A JPEG ending of its own group: the cells come in the order .jpg, .jpeg, .gif, .png.
    tree.makeFile("pics/e.jpeg", 4);
    // Besides reading the text files, this option changes the alt text of images that have none:
    // "e" and "a" without their endings, where the other tests expect "a.gif".
    options.Web.Captions = true;
    options.UsePreview = true;
    const GalleryResult result = createGallery(options);
    ASSERT_EQ(result.Pages, std::vector<std::string> { "images.html" });
    EXPECT_TRUE(result.CaptionWarnings.empty());

    const std::string title = "Fish &amp; Chips \xC3\xBC \xE2\x82\xAC";
    const std::string description
        = "\xE6\xBC\xA2\xE5\xAD\x97 line one<br>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;";
    const std::string onlyDescription = "Only a description, &lt;b&gt;no&lt;/b&gt; title";
    // The link and the image share one address, as no smaller copies are made in this run.
    const auto linked = [](const std::string& url, const std::string& alt, const std::string& more) {
        return "<a href=\"" + url + "\">" + imgTag(url, alt, more) + "</a>";
    };
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("Images: pics", modernHeader("Images:", "pics"))
            + figureOf(linked("b.jpg", title, ""),
                "<span class=\"title\">" + title + "</span> <span class=\"description\">" + description
                    + "</span> <span class=\"size\">1.2 KB</span>")
            + figureOf(
                linked("e.jpeg", "e", Lazy), "<span class=\"name\">e.jpeg</span> <span class=\"size\">4 bytes</span>")
            + figureOf(
                linked("a.gif", "a", Lazy), "<span class=\"name\">a.gif</span> <span class=\"size\">5 bytes</span>")
            + figureOf(linked("c%20d.png", onlyDescription, Lazy),
                "<span class=\"description\">" + onlyDescription + "</span> <span class=\"size\">3 bytes</span>")
            + modernEnd());
    // Caption files are no images, so they never show as cells.
    EXPECT_EQ(tree.read("pics/images.html").find("b.txt"), std::string::npos);
}

TEST_F(ModernPages, ABadCaptionFileWarnsAndTheNameStandsIn)
{
    // The byte E9 at the end of the text starts a UTF-8 sequence that never continues, so the file
    // cannot be valid UTF-8. In Latin-1 the same byte would be an accented e.
    tree.writeFile("pics/b.txt", "Caf\xE9");
    options.Web.Captions = true;
    options.HideImageSize = true;
    const GalleryResult result = createGallery(options);
    // Exactly one warning, which names the image and not the text file. The run still writes its
    // page, and b.jpg appears there as if it had no caption file.
    EXPECT_EQ(result.CaptionWarnings,
        std::vector<std::string> {
            "the caption file of the image \"" + tree.path("pics/b.jpg") + "\" is not UTF-8 text; it was not used" });
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("Images: pics", modernHeader("Images:", "pics"))
            + figureOf(imgTag("b.jpg", "b"), "<span class=\"name\">b.jpg</span>")
            + figureOf(imgTag("a.gif", "a", Lazy), "<span class=\"name\">a.gif</span>") + modernEnd());
}

TEST_F(ModernPages, TheFolderDescriptionStandsUnderTheHeadingAsTyped)
{
    // LF and CRLF are mixed here, and both end a line. The first line gets no title of its own,
    // unlike in a caption file: all three lines form one paragraph, and the final line end adds no
    // further break.
    tree.writeFile("pics/index.txt", "Summer <2026>\nBoats & harbours\r\nand fish\n");
    tree.writeFile("pics/README.txt", "Not used while index.txt is there");
    options.Web.Captions = true;
    options.HideImageSize = true;
    const GalleryResult result = createGallery(options);
    EXPECT_TRUE(result.CaptionWarnings.empty());
    // The description stands after the headings and before the rule, inside the header element.
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("Images: pics",
            lfLines({ "<header>", "<h1>Images:</h1>", "<h2>pics</h2>",
                "<p class=\"album\">Summer &lt;2026&gt;<br>Boats &amp; harbours<br>and fish</p>", "<hr>",
                "</header>" }))
            + figureOf(imgTag("b.jpg", "b"), "<span class=\"name\">b.jpg</span>")
            + figureOf(imgTag("a.gif", "a", Lazy), "<span class=\"name\">a.gif</span>") + modernEnd());
}

TEST_F(ModernPages, AReadmeDescribesTheFolderWhenThereIsNoIndexAndABadOneWarns)
{
    options.Web.Captions = true;
    // With both headings off, the description alone has to bring the header element into the page.
    // The rule is then left out as well, as the text expected below shows.
    options.HideImageDir = true;
    options.UsePageCaption = false;
    tree.writeFile("pics/README.txt", "Only a title");
    createGallery(options);
    const std::string page = readPage("pics/images.html");
    EXPECT_NE(page.find("<body>\n<header>\n<p class=\"album\">Only a title</p>\n</header>\n<main>"), std::string::npos)
        << page;

    // The README from the first run is still there, but an unreadable index.txt does not lead back
    // to it: the second page has no description at all.
    tree.writeFile("pics/index.txt", "Caf\xE9");
    const GalleryResult result = createGallery(options);
    EXPECT_EQ(result.CaptionWarnings,
        std::vector<std::string> {
            "the description file \"" + tree.path("pics/index.txt") + "\" is not UTF-8 text; it was not used" });
    // Searching the page after readPage has cut out the sheet means that only the markup of the
    // page itself can match.
    EXPECT_EQ(readPage("pics/images.html").find("class=\"album\""), std::string::npos);
}

TEST_F(ModernPages, CaptionsFromThePhotosLeaveClassicPagesAlone)
{
    tree.writeFile("pics/b.txt", "A title");
    options.Style = ClassicStyle;
    // The first run is the yardstick: the second differs from it only in the captions option, and
    // both write the same file. The caption file exists during both runs, so a classic page that
    // used it would differ.
    createGallery(options);
    const std::string classic = tree.read("pics/images.html");
    options.Web.Captions = true;
    const GalleryResult result = createGallery(options);
    EXPECT_TRUE(result.CaptionWarnings.empty());
    EXPECT_EQ(tree.read("pics/images.html"), classic);
}

// Sets a file's modification time to seconds since the epoch.
void setFileTime(const std::string& path, std::int64_t seconds)
{
    // The call takes the access time first and the modification time second; both get the same
    // value here. ASSERT leaves only this helper on failure, so the calling test goes on.
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A sort setting and the order of cells that it must produce for the four files that the test sets
// up.
struct OrderCase {
    const char* Name;
    std::int32_t Sort;
    std::vector<const char*> Shown; ///< the relative paths, in page order
};

// ModernPages already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base and make the class
// ambiguous.
class ModernOrder : public ModernPages, public testing::WithParamInterface<OrderCase> { };

// Four formats over two folders, with file times that disagree with both names and formats.
TEST_P(ModernOrder, RunsAcrossFormatsAndFoldersOnlyWithASortChosen)
{
    setFileTime(tree.path("pics/a.gif"), 1000);
    setFileTime(tree.path("pics/b.jpg"), 3000);
    // This file and the next get the same time, so that the cases sorted by date also fix what
    // happens on a tie.
    setFileTime(tree.makeFile("pics/img10.png", 10), 2000);
    setFileTime(tree.makeFile("pics/sub/img2.jpg", 2), 2000);
    options.IncludeSubDirs = true;
    options.Web.Sort = GetParam().Sort;
    ASSERT_EQ(generate().size(), 1u);

    // Maps the path shown in a caption to the alt text and the size. The two differ only for the
    // file in the subfolder, whose alt text has no folder. A path in Shown that is missing here
    // makes at() throw.
    const std::map<std::string, std::pair<std::string, std::string>> cells { { "a.gif", { "a.gif", "5 bytes" } },
        { "b.jpg", { "b.jpg", "1.2 KB" } }, { "img10.png", { "img10.png", "10 bytes" } },
        { "sub/img2.jpg", { "img2.jpg", "2 bytes" } } };
    std::string figures;
    // Builds the grid in the order of the case. The empty string marks the first cell, the only
    // one that is not lazy.
    for (const char* shown : GetParam().Shown) {
        const auto& [alt, size] = cells.at(shown);
        figures += figureOf(imgTag(shown, alt, figures.empty() ? "" : Lazy), captionOf(shown, size));
    }
    EXPECT_EQ(readPage("pics/images.html"),
        modernHead("Images: pics", modernHeader("Images:", "pics")) + figures + modernEnd());
}

// The times are 1000 for a.gif, 2000 for img10.png and sub/img2.jpg, and 3000 for b.jpg. Newest
// first is not simply the other list reversed: the two files with equal times stay in the order of
// their names, img10.png first, in both directions.
INSTANTIATE_TEST_SUITE_P(Cases, ModernOrder,
    testing::Values(OrderCase { "WithoutASortEachFormatKeepsItsGroup", SortByName,
                        { "b.jpg", "sub/img2.jpg", "a.gif", "img10.png" } },
        OrderCase {
            "ByDateOldestFirstEqualTimesByName", SortByDate, { "a.gif", "img10.png", "sub/img2.jpg", "b.jpg" } },
        OrderCase { "NewestFirst", SortNewestFirst, { "b.jpg", "img10.png", "sub/img2.jpg", "a.gif" } }),
    [](const testing::TestParamInfo<OrderCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A number of bytes and the text it must be shown as.
struct SizeCase {
    std::int64_t Bytes;
    const char* Text;
};

class ReadableSize : public testing::TestWithParam<SizeCase> { };

TEST_P(ReadableSize, ReadsAsPeopleWriteIt)
{
    EXPECT_EQ(readableSize(GetParam().Bytes), GetParam().Text);
}

// The unit is chosen after rounding: 1048575 bytes are just under 1024 KB and read "1.0 MB". A
// value has one decimal below 99.95 and none from there on: 102348 / 1024 is 99.949 and gives
// "99.9 KB", 102349 / 1024 is 99.950 and gives "100 KB". The next unit starts at 999.95, so
// 1023948 is still "1000 KB". The byte count makes up the test's name, so no count may occur
// twice.
INSTANTIATE_TEST_SUITE_P(Cases, ReadableSize,
    testing::Values(SizeCase { 0, "0 bytes" }, SizeCase { 1, "1 byte" }, SizeCase { 1023, "1023 bytes" },
        SizeCase { 1024, "1.0 KB" }, SizeCase { 1536, "1.5 KB" }, SizeCase { 1572864, "1.5 MB" },
        SizeCase { 1048575, "1.0 MB" }, SizeCase { 150 * 1048576LL, "150 MB" },
        SizeCase { 3LL * 1024 * 1024 * 1024, "3.0 GB" },
        // A value halfway between two shown ones goes to the even one, as printf rounds.
        SizeCase { 1280, "1.2 KB" }, SizeCase { 1408, "1.4 KB" }, SizeCase { 102912, "100 KB" },
        SizeCase { 103936, "102 KB" },
        // Either side of 99.95 and 999.95 of a unit, and either side of a terabyte.
        SizeCase { 102348, "99.9 KB" }, SizeCase { 102349, "100 KB" }, SizeCase { 1023948, "1000 KB" },
        SizeCase { 1023949, "1.0 MB" }, SizeCase { 1099511627775LL, "1.0 TB" }, SizeCase { 1099511627776LL, "1.0 TB" },
        SizeCase { 1125899906842624LL, "1.0 PB" }),
    [](const testing::TestParamInfo<SizeCase>& paramInfo) { return "Bytes" + std::to_string(paramInfo.param.Bytes); });

} // namespace
