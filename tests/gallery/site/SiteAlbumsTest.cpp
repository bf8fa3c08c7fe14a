// SPDX-License-Identifier: MIT
// A site of albums: a folder's photos on pages of their own, its subfolders as cards before them,
// a trail back to the top, and every link still inside the site.
#include "gallery/site/SiteAlbums.h"
#include "PageLines.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/PathRules.h"
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"
#include "gallery/site/SiteFolder.h"
#include "search/FileSearch.h"
#include "settings/ImageFormats.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

using test::lfLines;

const std::string AlbumSheet = "header nav{margin:0 0 .5rem}\n"
                               ".album .name{display:block;font-weight:bold;overflow-wrap:anywhere}\n";

class SiteAlbumsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/empty");
        test::writeTestImage(tree.path("pics/a.jpg"), 400, 200);
        tree.makeDir("pics/Sea & Sky/deeper");
        test::writeTestImage(tree.path("pics/Sea & Sky/c.png"), 100, 300);
        test::writeTestImage(tree.path("pics/Sea & Sky/deeper/d.jpg"), 200, 200);
        tree.makeDir("pics/only/inner");
        test::writeTestImage(tree.path("pics/only/inner/e.jpg"), 300, 150);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.HideImageSize = true;
        options.Column = 3;
        options.Thumbnails.Size = 100;
        options.Thumbnails.LargeSize = 0;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.Albums = true;
    }

    // The page with its style sheet cut out; it must be the site's, with the albums' rules when
    // the page shows cards or a trail.
    std::string readPage(const std::string& relative, bool albumRules = true)
    {
        std::string page = tree.read(relative);
        const std::string sheet
            = "<style>\n" + modernStyleSheet(makeRunPlan(options), "") + (albumRules ? AlbumSheet : "") + "</style>\n";
        const std::size_t at = page.find(sheet);
        if (at == std::string::npos)
            ADD_FAILURE() << relative << " lacks the style sheet of the site's options:\n" << page;
        else
            page.replace(at, sheet.size(), "<style>\n(sheet)\n</style>\n");
        return page;
    }

    std::string head(const std::string& title)
    {
        return lfLines({ "<!DOCTYPE html>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
            "<meta name=\"generator\" content=\"Lumigal\">", "<title>" + title + "</title>", "<style>", "(sheet)",
            "</style>", "</head>", "<body>" });
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SiteAlbumsTest, TheTopAlbumShowsItsAlbumsAsCardsBeforeItsPhotos)
{
    const GalleryResult result = createGallery(options);
    EXPECT_EQ(result.Pages,
        (std::vector<std::string> { tree.path("site/index.html"), tree.path("site/albums/only/index.html"),
            tree.path("site/albums/only/inner/index.html"), tree.path("site/albums/Sea & Sky/index.html"),
            tree.path("site/albums/Sea & Sky/deeper/index.html") }));
    EXPECT_EQ(readPage("site/index.html"),
        head("Images: pics")
            + lfLines({ "<header>", "<h1>Images:</h1>", "<h2>pics</h2>", "<hr>", "</header>", "<main>",
                "<figure class=\"album\">",
                "<a href=\"albums/only/index.html\"><img src=\"thumbs/only/inner/e.jpg\" alt=\"\" width=\"100\" "
                "height=\"50\"><span class=\"name\">only</span></a>",
                "<figcaption>1 photo</figcaption>", "</figure>", "<figure class=\"album\">",
                "<a href=\"albums/Sea%20%26%20Sky/index.html\"><img src=\"thumbs/Sea%20%26%20Sky/c.png\" alt=\"\" "
                "width=\"33\" height=\"100\"><span class=\"name\">Sea &amp; Sky</span></a>",
                "<figcaption>2 photos</figcaption>", "</figure>", "<figure id=\"p1\">",
                "<a href=\"view/a.jpg.html\"><img src=\"thumbs/a.jpg\" alt=\"a.jpg\" width=\"100\" height=\"50\"></a>",
                "<figcaption><span class=\"name\">a.jpg</span></figcaption>", "</figure>", "</main>", "</body>",
                "</html>" }));
    EXPECT_FALSE(fs::exists(tree.path("site/albums/empty")));
}

TEST_F(SiteAlbumsTest, AnAlbumBelowLeadsBackToTheTopAndItsPhotosBackToIt)
{
    createGallery(options);
    EXPECT_EQ(readPage("site/albums/Sea & Sky/index.html"),
        head("Images: Sea &amp; Sky")
            + lfLines({ "<header>", "<nav aria-label=\"Albums\">", "<a href=\"../../index.html\">pics</a>",
                "<span aria-hidden=\"true\">&rsaquo;</span>", "<span aria-current=\"page\">Sea &amp; Sky</span>",
                "</nav>", "<h1>Images:</h1>", "<h2>Sea &amp; Sky</h2>", "<hr>", "</header>", "<main>",
                "<figure class=\"album\">",
                "<a href=\"deeper/index.html\"><img "
                "src=\"../../thumbs/Sea%20%26%20Sky/deeper/d.jpg\" alt=\"\" width=\"100\" height=\"100\"><span "
                "class=\"name\">deeper</span></a>",
                "<figcaption>1 photo</figcaption>", "</figure>", "<figure id=\"p1\">",
                "<a href=\"../../view/Sea%20%26%20Sky/c.png.html\"><img src=\"../../thumbs/Sea%20%26%20Sky/c.png\" "
                "alt=\"c.png\" width=\"33\" height=\"100\"></a>",
                "<figcaption><span class=\"name\">Sea &amp; Sky/c.png</span></figcaption>", "</figure>", "</main>",
                "</body>", "</html>" }));
    // The photo's page leads back to the album that holds it, and counts that album's photos.
    const std::string viewer = tree.read("site/view/Sea & Sky/c.png.html");
    EXPECT_NE(viewer.find("<a id=\"up\" href=\"../../albums/Sea%20%26%20Sky/index.html#p1\">"), std::string::npos)
        << viewer;
    EXPECT_NE(viewer.find("<span class=\"position\">1 / 1</span>"), std::string::npos) << viewer;
    // The deepest album has no cards, so its trail alone asks for the albums' rules.
    EXPECT_NE(readPage("site/albums/Sea & Sky/deeper/index.html")
                  .find("<a href=\"../../../index.html\">pics</a>\n<span aria-hidden=\"true\">&rsaquo;</span>\n"
                        "<a href=\"../index.html\">Sea &amp; Sky</a>"),
        std::string::npos);
}

TEST_F(SiteAlbumsTest, EveryLinkOfEveryAlbumStaysInsideTheSite)
{
    options.Thumbnails.LargeSize = 150;
    options.Web.Originals = true;
    options.UseAmount = true;
    options.Amount = 1;
    tree.makeDir("pics/Sea & Sky/more");
    test::writeTestImage(tree.path("pics/Sea & Sky/b.jpg"), 300, 200);
    createGallery(options);
    // Two photos, one a page: the album has two pages that lead to each other.
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/albums/Sea & Sky/index_1.html")));
    const std::string site = tree.path("site");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site)) {
        if (entry.path().extension() != ".html")
            continue;
        const std::string page = ScratchDir::readFile(entry.path().string());
        for (const std::string attribute : { " src=\"", " href=\"", " data-first=\"", " data-last=\"" }) {
            for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
                const std::size_t begin = at + attribute.size();
                std::string link = page.substr(begin, page.find('"', begin) - begin);
                link = link.substr(0, link.find('#'));
                for (std::size_t escape = link.find('%'); escape != std::string::npos; escape = link.find('%', escape))
                    link.replace(escape, 3, 1, static_cast<char>(std::stoi(link.substr(escape + 1, 2), nullptr, 16)));
                const std::string target = paths::makeAbsoluteNormal(link, entry.path().parent_path().string());
                EXPECT_TRUE(paths::isInsideDir(target, site)) << link << " in " << entry.path();
                EXPECT_TRUE(fs::is_regular_file(target)) << link << " in " << entry.path();
            }
        }
    }
    EXPECT_FALSE(fs::exists(tree.path("site/albums/Sea & Sky/more")));
}

TEST_F(SiteAlbumsTest, AnAlbumBelowTheTopShowsItsFolderDescription)
{
    options.Web.Captions = true;
    tree.writeFile("pics/Sea & Sky/index.txt", "Am Meer\n<b>Wind</b> & Wellen\n");
    createGallery(options);
    EXPECT_NE(readPage("site/albums/Sea & Sky/index.html")
                  .find("<h2>Sea &amp; Sky</h2>\n<p class=\"album\">Am Meer<br>&lt;b&gt;Wind&lt;/b&gt; &amp; "
                        "Wellen</p>\n<hr>\n"),
        std::string::npos)
        << tree.read("site/albums/Sea & Sky/index.html");
}

// Each page of a chain of folders one inside the other leads back to the top and to the
// nearest albums above; its trail leaves out the levels between, so a page grows with its
// depth as its links do, and the pages of the whole chain stay small.
TEST_F(SiteAlbumsTest, ThePagesOfADeepChainGrowLinearlyWithItsDepth)
{
    constexpr int Depth = 600;
    std::string album = "chain";
    std::vector<std::string> albumAt { "", album }; // below pics and site/albums, by depth
    for (int level = 2; level <= Depth; ++level)
        albumAt.push_back(album += "/a");
    tree.makeDir("pics/" + album);
    test::writeTestImage(tree.path("pics/" + album + "/p.jpg"), 40, 30);
    createGallery(options);

    const auto pageBytes
        = [&](std::size_t depth) { return fs::file_size(tree.path("site/albums/" + albumAt[depth] + "/index.html")); };
    // Pages without a photo of their own: the one of the chain lies at its end.
    EXPECT_LE(pageBytes(500), 2 * pageBytes(250));
    EXPECT_LE(pageBytes(250), 2 * pageBytes(125));
    std::uintmax_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path("site/albums")))
        if (entry.is_regular_file())
            total += entry.file_size();
    EXPECT_LT(total, 4u << 20);
}

// A chain of folders "d/d/d/..." in dir with p.jpg at its end, made and removed a level at a
// time: its path is longer than the system takes in one name.
class FolderChain {
public:
    FolderChain(const std::string& dir, int levels)
        : m_dir(dir)
    {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < levels && fd >= 0; ++level) {
            ::mkdirat(fd, "d", 0755);
            const int below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = below;
        }
        const int photo = fd >= 0 ? ::openat(fd, "p.jpg", O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
        m_built = photo >= 0;
        if (photo >= 0)
            ::close(photo);
        if (fd >= 0)
            ::close(fd);
    }
    ~FolderChain()
    {
        int fd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int depth = 0;
        for (int below; fd >= 0 && (below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
            ::close(fd);
            fd = below;
        }
        if (fd >= 0)
            ::unlinkat(fd, "p.jpg", 0);
        for (; fd >= 0 && depth > 0; --depth) {
            const int above = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = above;
            if (fd >= 0)
                ::unlinkat(fd, "d", AT_REMOVEDIR);
        }
        if (fd >= 0)
            ::close(fd);
    }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;
    bool built() const { return m_built; }

private:
    std::string m_dir;
    bool m_built = false;
};

// The albums of the photo at the end of a chain of levels folders in root, with their covers,
// on at most stackBytes of stack; 0 when every level is an album with that photo as its cover.
int albumsOfAChain(const std::string& root, int levels, rlim_t stackBytes)
{
    FileSearch search;
    search.setFilePattern("*.jpg");
    search.setSingleStartDir(root);
    search.search();
    if (search.foundCount() != 1)
        return 2;
    const rlimit limit { stackBytes, stackBytes };
    if (::setrlimit(RLIMIT_STACK, &limit) != 0)
        return 3;
    const ShownPhoto photo { 0, &imageFormat(&GalleryOptions::JPG) };
    const std::vector<SiteAlbum> albums = siteAlbums(search, { PhotoGroup { photo } }, SortByName);
    const std::vector<std::optional<ShownPhoto>> covers = albumCovers(albums, [](const ShownPhoto&) { return true; });
    if (albums.size() != static_cast<std::size_t>(levels) + 1 || albums.back().Photos.size() != 1)
        return 4;
    for (const std::optional<ShownPhoto>& cover : covers)
        if (cover != photo)
            return 5;
    return 0;
}

// The albums of a chain of folders are found and ordered without a call per level, which a chain
// deep enough would overflow the stack with.
TEST(SiteAlbumTreeTest, AChainOfFoldersNeedsNoStackPerLevel)
{
    constexpr int Levels = 5000;
    ScratchDir tree;
    const FolderChain chain(tree.root(), Levels);
    ASSERT_TRUE(chain.built());
    // In a child process, so that the limit and a crash stay there.
    EXPECT_EXIT(std::_Exit(albumsOfAChain(tree.root(), Levels, 256 * 1024)), testing::ExitedWithCode(0), "");
}

struct AlbumOrderCase {
    const char* Name;
    std::int32_t Sort;
    std::vector<std::string> Cards; ///< the names on the top album's cards, in order
};

class SiteAlbumOrderTest : public SiteAlbumsTest, public testing::WithParamInterface<AlbumOrderCase> { };

TEST_P(SiteAlbumOrderTest, AlbumsAreOrderedLikeTheirPhotos)
{
    // Names that sort one way by bytes and another in natural order; times that sort a third way.
    const std::time_t now = std::time(nullptr);
    const std::vector<std::pair<std::string, std::time_t>> folders { { "b10", now - 300 }, { "b2", now - 100 },
        { "a1", now - 200 } };
    for (const auto& [name, time] : folders) {
        tree.makeDir("pics/" + name);
        const std::string photo = tree.path("pics/" + name + "/p.jpg");
        test::writeTestImage(photo, 40, 40);
        const struct timespec times[2] { { time, 0 }, { time, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, photo.c_str(), times, 0), 0);
    }
    fs::remove_all(tree.path("pics/Sea & Sky"));
    fs::remove_all(tree.path("pics/only"));
    options.Web.Sort = GetParam().Sort;
    createGallery(options);
    const std::string page = tree.read("site/index.html");
    std::vector<std::string> cards;
    // A card's name is the last text of its link.
    for (std::size_t end = page.find("</span></a>"); end != std::string::npos;
         end = page.find("</span></a>", end + 1)) {
        const std::size_t begin = page.rfind('>', end) + 1;
        cards.push_back(page.substr(begin, end - begin));
    }
    EXPECT_EQ(cards, GetParam().Cards) << page;
}

INSTANTIATE_TEST_SUITE_P(Sorts, SiteAlbumOrderTest,
    testing::Values(AlbumOrderCase { "ByNameInNaturalOrder", SortByName, { "a1", "b2", "b10" } },
        AlbumOrderCase { "ByDateOldestFirst", SortByDate, { "b10", "a1", "b2" } },
        AlbumOrderCase { "NewestFirst", SortNewestFirst, { "b2", "a1", "b10" } }),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
