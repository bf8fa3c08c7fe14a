// SPDX-License-Identifier: MIT
// A site's pages of single photos: their names, their links in both directions, and the album
// pages that lead to them.
#include "gallery/pages/modern/PhotoViewerPages.h"
#include "PageLines.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"
#include "gallery/site/SiteFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

using test::lfLines;

// The page with what lies between each opening and closing tag given cut out, so that a page
// test states its markup and leaves the style sheet and the script to their own tests.
std::string withoutBlocks(std::string page)
{
    // Only the first block of each kind is cut, and its tags stay, so a test still sees where the
    // block stood. A page without such a block comes back unchanged.
    for (const auto& [open, close] : { std::pair { "<style>\n", "</style>\n" }, { "<script>\n", "</script>\n" } }) {
        const std::size_t begin = page.find(open);
        const std::size_t end = page.find(close);
        if (begin != std::string::npos && end != std::string::npos && end > begin)
            page.replace(begin + std::string(open).size(), end - begin - std::string(open).size(), "(cut)\n");
    }
    return page;
}

// Drives the pages of single photos through every step of a chain of album pages holding cells,
// as the run drives them beside the album's writer.
void writePhotoPages(const RunPlan& plan, const std::vector<PageCell>& cells)
{
    // The chain is told the number of all cells, including those without a picture. The count
    // shown on the photo pages is a different one and leaves those out.
    PhotoViewerPages pages(plan, PageChainSetup { plan.OutputFile, static_cast<std::int64_t>(cells.size()) });
    pages.beginPage();
    pages.beginGroup();
    for (const PageCell& cell : cells) {
        // Asks before each cell and not after it, so that a last album page that is exactly full
        // does not open an empty one behind it. The group stays open across the page break.
        if (plan.Settings.UseAmount && pages.pageIsFull()) {
            pages.endPage();
            pages.beginPage();
        }
        pages.writeCell(cell);
    }
    // Closes in the reverse order of opening, and finish comes last, after the last album page has
    // ended.
    pages.endGroup();
    pages.endPage();
    pages.finish();
}

// A cell with a thumbnail and, when web is given, a web-sized copy.
PageCell pictured(std::string_view path, CellPicture thumbnail, std::optional<CellPicture> web = std::nullopt)
{
    PageCell cell { path, 1 };
    cell.Pictures.set(PictureSize::Thumbnail, thumbnail);
    // Without a web-sized copy the thumbnail is the only picture of the cell, which is still
    // enough for a page of its own.
    if (web)
        cell.Pictures.set(PictureSize::Web, *web);
    return cell;
}

// The path of a photo below the image folder and the path of its page below the site folder.
struct PagePathCase {
    const char* Name;
    std::string Relative;
    std::string Expected;
};

class PhotoViewerPagePathTest : public testing::TestWithParam<PagePathCase> { };

TEST_P(PhotoViewerPagePathTest, IsNamedAfterThePhoto)
{
    // The 7 is the number of the photo. It shows up only in the last case, where the photo's own
    // name cannot be used.
    EXPECT_EQ(photoPagePath(GetParam().Relative, 7), GetParam().Expected);
}

// The limit is on the file name, not on the path: 250 characters and the five of ".html" make 255,
// the usual limit of Linux file systems. With 251 the name would be 256 long, so the page is
// called after the photo's number but stays in its subfolder.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoViewerPagePathTest,
    testing::Values(PagePathCase { "InTheTopFolder", "a b.jpg", "view/a b.jpg.html" },
        PagePathCase { "InASubfolder", "2024/May/x.png", "view/2024/May/x.png.html" },
        PagePathCase {
            "OfTheLongestNameThatStillFits", std::string(250, 'n'), "view/" + std::string(250, 'n') + ".html" },
        PagePathCase { "TooLongWithTheEndingAdded", "sub/" + std::string(251, 'n'), "view/sub/photo-7.html" }),
    [](const testing::TestParamInfo<PagePathCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(PhotoViewerPagesTest, APageLinksBothWaysAndBackToItsPlaceInTheAlbum)
{
    ScratchDir tree;
    GalleryOptions options;
    // No image is made in this folder. The pages are built from the cells given below alone, whose
    // pictures are just paths and sizes.
    options.LastDir = tree.path("pics");
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    options.Web.Captions = true;
    options.HideImageName = true;
    options.HideImageSize = true;
    options.UseAmount = true;
    // The four cells fill two album pages: a.jpg and the one without a picture stand on
    // index.html, "b c.jpg" and z.png on index_1.html.
    options.Amount = 2;
    options.Web.Language = "de-CH";
    // The address lacks its final slash and holds an ampersand; the tags expected below have the
    // slash added and the ampersand escaped.
    options.Web.BaseUrl = "https://example.org/Fotos&Co";
    // Two cells on each album page; the one without a picture gets no page of its own.
    const PhotoInfoView fish { "Fish & Chips", "", "" };
    PageCell withWords = pictured(
        "2024/b c.jpg", { "thumbs/2024/b c.jpg", { 120, 160 } }, CellPicture { "large/2024/b c.jpg", { 600, 800 } });
    // The cell keeps only a pointer, so fish has to live until the pages are written.
    withWords.Info = &fish;
    // This cell has no web-sized copy, so the page before it prefetches the thumbnail. It is also
    // the only one with an original, and so the only one whose page offers a download.
    PageCell withOriginal = pictured("z.png", { "thumbs/z.png", { 100, 100 } });
    withOriginal.Original = "originals/z.png";
    writePhotoPages(makeRunPlan(options),
        { pictured("a.jpg", { "thumbs/a.jpg", { 160, 120 } }, CellPicture { "large/a.jpg", { 800, 600 } }),
            PageCell { "no picture.jpg", 1 }, withWords, withOriginal });

    // The page lies two folders deep, so each link first goes up twice. Two counts meet here: the
    // link to the album ends in #p3 because this is the third cell, while the position reads 2 / 3
    // because one of the four cells has no picture and is skipped.
    EXPECT_EQ(withoutBlocks(tree.read("site/view/2024/b c.jpg.html")),
        lfLines({ "<!DOCTYPE html>", "<html lang=\"de-CH\">", "<head>", "<meta charset=\"utf-8\">",
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
            "<meta name=\"generator\" content=\"Lumigal\">", "<title>Fish &amp; Chips (2 / 3)</title>",
            "<meta property=\"og:type\" content=\"website\">",
            "<meta property=\"og:title\" content=\"Fish &amp; Chips\">",
            "<meta property=\"og:url\" content=\"https://example.org/Fotos&amp;Co/view/2024/b%20c.jpg.html\">",
            "<meta property=\"og:image\" content=\"https://example.org/Fotos&amp;Co/large/2024/b%20c.jpg\">",
            "<meta name=\"twitter:card\" content=\"summary_large_image\">",
            "<link rel=\"prefetch\" href=\"../../thumbs/z.png\">", "<style>", "(cut)", "</style>", "</head>", "<body>",
            "<nav aria-label=\"Photo\" data-first=\"../../view/a.jpg.html\" data-last=\"../../view/z.png.html\">",
            "<a id=\"up\" href=\"../../index_1.html#p3\">Back to the album</a>",
            "<a id=\"prev\" href=\"../../view/a.jpg.html\" rel=\"prev\">&laquo; Previous</a>",
            "<span class=\"position\">2 / 3</span>",
            "<a id=\"next\" href=\"../../view/z.png.html\" rel=\"next\">Next &raquo;</a>", "</nav>", "<main>",
            "<h1>Fish &amp; Chips</h1>", "<figure>",
            "<img src=\"../../large/2024/b%20c.jpg\" alt=\"Fish &amp; Chips\" width=\"120\" height=\"160\">",
            "<figcaption><span class=\"title\">Fish &amp; Chips</span></figcaption>", "</figure>", "</main>",
            "<script>", "(cut)", "</script>", "</body>", "</html>" }));

    // The first has no way back and nothing before it; the last nothing after it.
    const std::string first = tree.read("site/view/a.jpg.html");
    // The first photo has neither a link back nor the data-first attribute, so the page offers no
    // jump to itself.
    EXPECT_EQ(first.find("id=\"prev\""), std::string::npos);
    EXPECT_EQ(first.find("data-first"), std::string::npos);
    EXPECT_NE(first.find("<nav aria-label=\"Photo\" data-last=\"../view/z.png.html\">"), std::string::npos) << first;
    EXPECT_NE(first.find("<a id=\"next\" href=\"../view/2024/b%20c.jpg.html\" rel=\"next\">"), std::string::npos);
    const std::string lastPage = tree.read("site/view/z.png.html");
    EXPECT_EQ(lastPage.find("id=\"next\""), std::string::npos);
    // The last photo has nothing after it that could be fetched ahead.
    EXPECT_EQ(lastPage.find("prefetch"), std::string::npos);
    EXPECT_EQ(lastPage.find("data-last"), std::string::npos);
    // The anchor counts on across the album pages: the second cell of the second page is p4, not
    // p2.
    EXPECT_NE(lastPage.find("<a id=\"up\" href=\"../index_1.html#p4\">"), std::string::npos) << lastPage;
    EXPECT_NE(lastPage.find("<a href=\"../originals/z.png\" download>Download original</a>\n</nav>"), std::string::npos)
        << lastPage;
    EXPECT_EQ(first.find("Download original"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tree.path("site/view/no picture.jpg.html")));
}

TEST(PhotoViewerPagesTest, AFolderOfPagesThatIsALinkIsNeverFollowed)
{
    ScratchDir tree;
    tree.makeDir("site");
    tree.makeDir("elsewhere");
    // The link takes the place of the folder in which the photo pages would be created.
    tree.makeSymlink(tree.path("elsewhere"), "site/view");
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    // The run has to stop with an error. The check after it shows that nothing was written through
    // the link before the error came.
    EXPECT_THROW(
        writePhotoPages(makeRunPlan(options), { pictured("a.jpg", { "thumbs/a.jpg", { 160, 120 } }) }), IoError);
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("elsewhere")));
}

TEST(PhotoViewerPagesTest, TheAlbumLinksEachPicturedPhotoToItsPage)
{
    ScratchDir tree;
    tree.makeDir("pics/sub");
    // Scaled to fit 100 pixels, 400 x 200 becomes 100 x 50. The tall image below goes from 100 x
    // 300 to 33 x 100, with the width rounded from 33.3.
    test::writeTestImage(tree.path("pics/a.jpg"), 400, 200);
    test::writeTestImage(tree.path("pics/sub/c.png"), 100, 300);
    // The file has the ending of an image but cannot be decoded, so it gets no thumbnail. It still
    // appears in the album with its name and takes the anchor p2, but has no link.
    tree.writeFile("pics/bad.jpg", "no image");
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.IncludeSubDirs = true;
    options.HideImageSize = true;
    options.Thumbnails.Size = 100;
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    // A full run this time, from the files to the site, in contrast to the tests above that hand
    // finished cells to the pages.
    createGallery(options);

    const std::string index = withoutBlocks(tree.read("site/index.html"));
    // Leaves out the head and the header, so that only the grid and the end of the page are
    // compared.
    const std::string grid = index.substr(index.find("<main>"));
    EXPECT_EQ(grid,
        lfLines({ "<main>", "<figure id=\"p1\">",
            "<a href=\"view/a.jpg.html\"><img src=\"thumbs/a.jpg\" alt=\"a.jpg\" width=\"100\" height=\"50\"></a>",
            "<figcaption><span class=\"name\">a.jpg</span></figcaption>", "</figure>", "<figure id=\"p2\">",
            "<figcaption><span class=\"name\">bad.jpg</span></figcaption>", "</figure>", "<figure id=\"p3\">",
            "<a href=\"view/sub/c.png.html\"><img src=\"thumbs/sub/c.png\" alt=\"c.png\" width=\"33\" height=\"100\" "
            "loading=\"lazy\" decoding=\"async\"></a>",
            "<figcaption><span class=\"name\">sub/c.png</span></figcaption>", "</figure>", "</main>", "</body>",
            "</html>" }));
    // The image without a picture has no page and no place in the count.
    const std::string page = tree.read("site/view/sub/c.png.html");
    // The album has three cells but two pictured photos: sub/c.png is the second of these and
    // still leads back to the third cell.
    EXPECT_NE(page.find("<span class=\"position\">2 / 2</span>"), std::string::npos) << page;
    EXPECT_NE(page.find("<a id=\"up\" href=\"../../index.html#p3\">"), std::string::npos) << page;
    EXPECT_FALSE(std::filesystem::exists(tree.path("site/view/bad.jpg.html")));
}

} // namespace
} // namespace lumigal
