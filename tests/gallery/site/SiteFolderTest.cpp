// SPDX-License-Identifier: MIT
// A site: every page and picture in one folder that can be moved or uploaded alone, the image
// folder only read, and a site folder that would hold the images refused.
#include "gallery/site/SiteFolder.h"
#include "PageLines.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

using test::lfLines;

// Every entry below folder with what a write would change: its kind, size, inode and
// modification time in nanoseconds.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    // The map is sorted by path, so two snapshots compare equal whatever order the iterator yields
    // the entries in.
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info { };
        // lstat describes a link itself instead of what it points to. The iterator does not
        // descend into linked folders by default, so a link back to the scratch root, as in the
        // refusal test, cannot make the walk run in circles.
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        // The inode tells a file replaced by another of the same size and mode, and the
        // nanoseconds tell a rewrite within the same second.
        entries[paths::relativeToDir(entry.path().string(), folder)] = std::to_string(info.st_mode) + " "
            + std::to_string(info.st_size) + " " + std::to_string(info.st_ino) + " "
            + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }
    return entries;
}

// The src and href values of a page.
std::vector<std::string> linksOf(const std::string& page)
{
    std::vector<std::string> links;
    // The leading space keeps longer attribute names that end in src or href from matching. All
    // src values come before all href values, so the result is not in page order.
    for (const std::string attribute : { " src=\"", " href=\"" })
        for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
            const std::size_t begin = at + attribute.size();
            // For ` src="thumbs/a.jpg"` the attribute is 6 characters long, so begin is on the "t"
            // and the value ends before the next quote. Without a closing quote substr would take
            // the rest of the page.
            links.push_back(page.substr(begin, page.find('"', begin) - begin));
        }
    return links;
}

// Holds a wide picture, a tall one in a subfolder, a file that is no image and an empty folder.
// SetUp only fills in the options and makes no gallery, so that each test can change them before
// it calls createGallery itself.
class SiteFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        tree.makeDir("pics/empty");
        test::writeTestImage(tree.path("pics/a.jpg"), 400, 200);
        test::writeTestImage(tree.path("pics/sub/c.png"), 100, 300);
        // The name says JPEG but the content cannot be decoded: the run is to report this file and
        // go on with the others.
        tree.writeFile("pics/bad.jpg", "no image");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.HideImageSize = true;
        // Thumbnails fit a square of 100: 400 x 200 becomes 100 x 50, and 100 x 300 becomes 33 x
        // 100, the width of 33.3 losing its fraction. The expected pages below contain these
        // numbers.
        options.Thumbnails.Size = 100;
        options.Web.SiteFolder = tree.path("site");
    }

    // The page with its style sheet, which must be that of the site's options, cut out.
    std::string readPage(const std::string& relative)
    {
        std::string page = tree.read(relative);
        // The sheet is built from the options as they are now, so call this after createGallery
        // and before the options are changed again. Cutting it out keeps the expected pages
        // independent of the style rules.
        const std::string sheet = "<style>\n" + modernStyleSheet(makeRunPlan(options), "") + "</style>\n";
        const std::size_t at = page.find(sheet);
        if (at == std::string::npos)
            ADD_FAILURE() << relative << " lacks the style sheet of the site's options:\n" << page;
        else
            page.replace(at, sheet.size(), "<style>\n(sheet)\n</style>\n");
        return page;
    }

    // Every link of every page of the site resolves to a file inside the site folder.
    void expectLinksInside(const std::string& site)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site)) {
            if (entry.path().extension() != ".html")
                continue;
            // Links are resolved from the folder of the page that has them, so one in a page under
            // "view" has to climb out with "..".
            const std::string pageDir = entry.path().parent_path().string();
            for (const std::string& link : linksOf(ScratchDir::readFile(entry.path().string()))) {
                // A colon would mark a link with a scheme, which does not move with the folder.
                EXPECT_EQ(link.find(':'), std::string::npos) << link;
                // A place on a page ("index.html#p3") is in the file before it.
                const std::string target = paths::makeAbsoluteNormal(link.substr(0, link.find('#')), pageDir);
                // Both checks are needed: a link to a photo in the image folder would name an
                // existing file outside the site, and a link to a picture that was not made would
                // be inside but lead nowhere.
                EXPECT_TRUE(paths::isInsideDir(target, site)) << link << " in " << entry.path();
                EXPECT_TRUE(fs::is_regular_file(target)) << link << " in " << entry.path();
            }
        }
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SiteFolderTest, TheIndexShowsTheThumbnailsInsideTheSiteAndLinksNothingOutside)
{
    // Without web-sized copies a thumbnail has nothing inside the site to link.
    options.Thumbnails.LargeSize = 0;
    const GalleryResult result = createGallery(options);
    EXPECT_EQ(result.Pages, std::vector<std::string> { tree.path("site/index.html") });
    EXPECT_EQ(result.Unreadable, std::vector<std::string> { tree.path("pics/bad.jpg") });
    // Expected on the second picture only; the first one on the page, a.jpg, is written without
    // these attributes.
    const std::string lazy = " loading=\"lazy\" decoding=\"async\"";
    // The unreadable bad.jpg keeps its place in the order, with a caption and no img element.
    EXPECT_EQ(readPage("site/index.html"),
        lfLines({ "<!DOCTYPE html>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
            "<meta name=\"generator\" content=\"Lumigal\">", "<title>Images: pics</title>", "<style>", "(sheet)",
            "</style>", "</head>", "<body>", "<header>", "<h1>Images:</h1>", "<h2>pics</h2>", "<hr>", "</header>",
            "<main>", "<figure>", "<img src=\"thumbs/a.jpg\" alt=\"a.jpg\" width=\"100\" height=\"50\">",
            "<figcaption><span class=\"name\">a.jpg</span></figcaption>", "</figure>", "<figure>",
            "<figcaption><span class=\"name\">bad.jpg</span></figcaption>", "</figure>", "<figure>",
            "<img src=\"thumbs/sub/c.png\" alt=\"c.png\" width=\"33\" height=\"100\"" + lazy + ">",
            "<figcaption><span class=\"name\">sub/c.png</span></figcaption>", "</figure>", "</main>", "</body>",
            "</html>" }));
    // A LargeSize of 0 leaves out the whole folder, not just the links to it.
    EXPECT_FALSE(fs::exists(tree.path("site/large")));
}

TEST_F(SiteFolderTest, EachThumbnailLinksItsWebSizedCopy)
{
    // LargeSize keeps its default here, and the page differs from that of the test above only in
    // the links around the thumbnails. The unreadable file has no copy and so gets no link.
    createGallery(options);
    const std::string lazy = " loading=\"lazy\" decoding=\"async\"";
    EXPECT_EQ(readPage("site/index.html"),
        lfLines({ "<!DOCTYPE html>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
            "<meta name=\"generator\" content=\"Lumigal\">", "<title>Images: pics</title>", "<style>", "(sheet)",
            "</style>", "</head>", "<body>", "<header>", "<h1>Images:</h1>", "<h2>pics</h2>", "<hr>", "</header>",
            "<main>", "<figure>",
            "<a href=\"large/a.jpg\"><img src=\"thumbs/a.jpg\" alt=\"a.jpg\" width=\"100\" height=\"50\"></a>",
            "<figcaption><span class=\"name\">a.jpg</span></figcaption>", "</figure>", "<figure>",
            "<figcaption><span class=\"name\">bad.jpg</span></figcaption>", "</figure>", "<figure>",
            "<a href=\"large/sub/c.png\"><img src=\"thumbs/sub/c.png\" alt=\"c.png\" width=\"33\" height=\"100\"" + lazy
                + "></a>",
            "<figcaption><span class=\"name\">sub/c.png</span></figcaption>", "</figure>", "</main>", "</body>",
            "</html>" }));
    expectLinksInside(tree.path("site"));
}

using test::pictureSize;

TEST_F(SiteFolderTest, WebSizedCopiesFitTheLargeSizeAndAreNeverEnlarged)
{
    // The longer side becomes 150: 400 x 200 shrinks to 150 x 75, and 100 x 300 to 50 x 150.
    options.Thumbnails.LargeSize = 150;
    createGallery(options);
    EXPECT_EQ(pictureSize(tree.path("site/large/a.jpg")), std::pair(150, 75));
    EXPECT_EQ(pictureSize(tree.path("site/large/sub/c.png")), std::pair(50, 150));

    // The second run goes into the same site, so it must notice that the copies there were made
    // for another size and make them again. 1600 exceeds both pictures, which therefore keep their
    // own size.
    options.Thumbnails.LargeSize = 1600;
    createGallery(options);
    EXPECT_EQ(pictureSize(tree.path("site/large/a.jpg")), std::pair(400, 200));
    EXPECT_EQ(pictureSize(tree.path("site/large/sub/c.png")), std::pair(100, 300));
}

TEST_F(SiteFolderTest, NothingIsWrittenIntoTheImageFolder)
{
    // Folders are entries too, and their modification time changes when a file is created or
    // removed in them, so even a temporary file in a subfolder would show.
    const auto before = snapshot(tree.path("pics"));
    createGallery(options);
    // A second run, which finds everything made, changes nothing either.
    createGallery(options);
    EXPECT_EQ(snapshot(tree.path("pics")), before);
    // Shows that the runs did make pictures, so that the comparison above does not hold merely
    // because nothing happened.
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/thumbs/sub/c.png")));
}

TEST_F(SiteFolderTest, ASecondRunWithNothingChangedRemakesNoPicture)
{
    options.Web.Originals = true;
    createGallery(options);
    // Every picture is written under a new name and renamed into place, so one made again
    // would show a new inode and time.
    const auto pictures = [&] {
        auto entries = snapshot(tree.path("site"));
        // Pages may be written anew by each run. Everything else stays in the comparison,
        // including folders and the lists the program keeps in the site.
        std::erase_if(entries, [](const auto& entry) { return entry.first.ends_with(".html"); });
        return entries;
    };
    const auto before = pictures();
    // The three folders of pictures must be filled, or the comparison below would say nothing
    // about them.
    ASSERT_TRUE(before.contains("large/sub/c.png"));
    ASSERT_TRUE(before.contains("thumbs/sub/c.png"));
    ASSERT_TRUE(before.contains("originals/sub/c.png"));
    createGallery(options);
    EXPECT_EQ(pictures(), before);
}

TEST_F(SiteFolderTest, TheOriginalsArePublishedOnlyWhenAsked)
{
    createGallery(options);
    EXPECT_FALSE(fs::exists(tree.path("site/originals")));
    options.Web.Originals = true;
    createGallery(options);
    // The originals are compared byte for byte. The unreadable file is among them, since it is
    // published although no thumbnail can be made of it.
    for (const char* image : { "a.jpg", "bad.jpg", "sub/c.png" })
        EXPECT_EQ(tree.read(std::string("site/originals/") + image), tree.read(std::string("pics/") + image)) << image;
}

TEST_F(SiteFolderTest, TheSiteWorksWhereverItIsMoved)
{
    // One image a page gives an index of several pages, and the viewer adds pages in deeper
    // folders, so links between pages and links upwards are checked after the move as well.
    options.UseAmount = true;
    options.Amount = 1;
    options.Web.Viewer = true;
    createGallery(options);
    const std::string moved = tree.path("elsewhere/www");
    // The copy creates the last folder of its target but not the parents above it.
    fs::create_directories(moved);
    fs::copy(tree.path("site"), moved, fs::copy_options::recursive);
    // With the old place gone, a link that still led there would find no file.
    fs::remove_all(tree.path("site"));
    EXPECT_TRUE(fs::is_regular_file(moved + "/index.html"));
    EXPECT_TRUE(fs::is_regular_file(moved + "/index_2.html"));
    EXPECT_TRUE(fs::is_regular_file(moved + "/view/sub/c.png.html"));
    expectLinksInside(moved);
}

TEST_F(SiteFolderTest, ASiteInsideTheImageFolderIsNeverSearched)
{
    // A relative site folder is taken from the image folder, so this one becomes pics/site.
    options.Web.SiteFolder = "site";
    const GalleryResult first = createGallery(options);
    const std::string page = tree.read("pics/site/index.html");
    const GalleryResult second = createGallery(options);
    // Had the second run searched the site, the thumbnails of the first would have been shown as
    // further images and changed the page.
    EXPECT_EQ(second.Pages, first.Pages);
    EXPECT_EQ(tree.read("pics/site/index.html"), page);
    EXPECT_EQ(page.find("site/"), std::string::npos) << page;
    expectLinksInside(tree.path("pics/site"));
}

// A site folder that is or holds the image folder, by its name or through a link.
struct RefusedSite {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* Name;
    const char* Folder; ///< relative to the scratch root
};

class SiteFolderRefusalTest : public SiteFolderTest, public testing::WithParamInterface<RefusedSite> { };

TEST_P(SiteFolderRefusalTest, IsRefusedBeforeAnythingIsWritten)
{
    tree.makeSymlink(tree.path("pics"), "link");
    tree.makeSymlink(tree.root(), "rootlink");
    // Taken after the links are made, so that they belong to the expected state, and of the whole
    // scratch folder, so that a write beside the images shows too.
    const auto before = snapshot(tree.root());
    options.Web.SiteFolder = tree.path(GetParam().Folder);
    try {
        createGallery(options);
        // Reached only when createGallery returns without an error.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
            "The site folder \"" + paths::makeAbsoluteNormal(options.Web.SiteFolder, "/")
                + "\" is or holds the image directory, so the site could replace images. Nothing was written; "
                  "choose a folder beside the images or inside them.");
    }
    EXPECT_EQ(snapshot(tree.root()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteFolderRefusalTest,
    testing::Values(RefusedSite { "TheImageFolder", "pics" }, RefusedSite { "ItsParent", "." },
        RefusedSite { "ALinkToTheImageFolder", "link" }, RefusedSite { "ALinkToItsParent", "rootlink" }),
    [](const testing::TestParamInfo<RefusedSite>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
