// SPDX-License-Identifier: MIT
// A site run removes the pages of the run before that it no longer writes, and nothing else.
#include "gallery/site/SitePageList.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/Error.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

class SitePageListTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        for (const char* photo : { "pics/a.jpg", "pics/sub/b.jpg", "pics/sub/c.jpg" })
            test::writeTestImage(tree.path(photo), 40, 30);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Thumbnails.Size = 20;
        options.Thumbnails.LargeSize = 0;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.Albums = true;
    }

    bool has(const std::string& relative) { return fs::exists(fs::symlink_status(tree.path("site/" + relative))); }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SitePageListTest, PagesOfPhotosAndAlbumsThatAreGoneGoWithThem)
{
    createGallery(options);
    tree.writeFile("site/notes.html", "mine");
    tree.writeFile("site/view/sub/mine.html", "mine too");
    ASSERT_TRUE(has("view/sub/b.jpg.html"));

    fs::remove(tree.path("pics/sub/b.jpg"));
    createGallery(options);
    EXPECT_FALSE(has("view/sub/b.jpg.html"));
    EXPECT_TRUE(has("view/sub/c.jpg.html"));
    EXPECT_TRUE(has("albums/sub/index.html"));

    fs::remove(tree.path("pics/sub/c.jpg"));
    createGallery(options);
    EXPECT_FALSE(has("albums/sub")) << "an album that is gone leaves no empty folder";
    EXPECT_FALSE(has("view/sub/c.jpg.html"));
    // What the run did not make stays, and so does the folder that holds it.
    EXPECT_EQ(tree.read("site/notes.html"), "mine");
    EXPECT_EQ(tree.read("site/view/sub/mine.html"), "mine too");
    EXPECT_TRUE(has("index.html"));
    EXPECT_TRUE(has("view/a.jpg.html"));
}

TEST_F(SitePageListTest, AnAlbumOfFewerPagesDropsTheRest)
{
    options.UseAmount = true;
    options.Amount = 1;
    createGallery(options);
    ASSERT_TRUE(has("albums/sub/index_1.html"));
    fs::remove(tree.path("pics/sub/c.jpg"));
    createGallery(options);
    EXPECT_TRUE(has("albums/sub/index.html"));
    EXPECT_FALSE(has("albums/sub/index_1.html"));
}

TEST_F(SitePageListTest, AnAlbumOfFewerPagesDropsTheRestAlsoWhenTheSiteLiesAmongThePhotos)
{
    // The later pages are then named relative to the photo folder.
    options.Web.SiteFolder = "site";
    options.UseAmount = true;
    options.Amount = 1;
    createGallery(options);
    ASSERT_TRUE(fs::exists(tree.path("pics/site/albums/sub/index_1.html")));
    fs::remove(tree.path("pics/sub/c.jpg"));
    createGallery(options);
    EXPECT_FALSE(fs::exists(tree.path("pics/site/albums/sub/index_1.html")));
    EXPECT_EQ(tree.read("pics/site/.lumigal-pages").find(std::string(1, '\0') + '\0'), std::string::npos);
}

TEST_F(SitePageListTest, OnlyPlainPagesInsideTheSiteAreEverRemoved)
{
    createGallery(options);
    tree.writeFile("outside.html", "not the site's");
    // A page of the list that became a link, and names planted in the list that lead outside.
    fs::remove(tree.path("site/view/a.jpg.html"));
    fs::create_symlink(tree.path("outside.html"), tree.path("site/view/a.jpg.html"));
    std::string list = tree.read("site/.lumigal-pages");
    list += std::string("../outside.html") + '\0' + tree.path("outside.html") + '\0';
    tree.writeFile("site/.lumigal-pages", list);
    fs::remove(tree.path("pics/a.jpg"));
    createGallery(options);
    EXPECT_TRUE(fs::is_symlink(tree.path("site/view/a.jpg.html")));
    EXPECT_EQ(tree.read("outside.html"), "not the site's");
    EXPECT_EQ(tree.read("site/.lumigal-pages").find("a.jpg"), std::string::npos);
}

// A list the run may trust names pages to remove; any other names none. The list of the last
// run is given a page the user wrote themselves, "notes.html", and then made untrustworthy.
struct ListCase {
    const char* Name;
    std::function<bool(ScratchDir& tree)> Arrange; ///< false: cannot be made here
    bool Removed; ///< the user's page goes
    const char* Page = "site/notes.html"; ///< where the user's page is
};

class SitePageListTrustTest : public SitePageListTest, public testing::WithParamInterface<ListCase> { };

TEST_P(SitePageListTrustTest, RemovesOnlyWhatATrustedListNames)
{
    createGallery(options);
    tree.writeFile("site/notes.html", "mine");
    tree.writeFile("site/.lumigal-pages", tree.read("site/.lumigal-pages") + "notes.html" + '\0');
    chmod(tree.path("site/.lumigal-pages").c_str(), 0644);
    if (!GetParam().Arrange(tree))
        GTEST_SKIP() << "cannot be made here";
    createGallery(options);
    EXPECT_EQ(fs::exists(fs::symlink_status(tree.path(GetParam().Page))), !GetParam().Removed);
    // The list is the run's own again, naming the run's pages and nothing else.
    struct stat list { };
    ASSERT_EQ(lstat(tree.path("site/.lumigal-pages").c_str(), &list), 0);
    EXPECT_TRUE(S_ISREG(list.st_mode));
    EXPECT_EQ(list.st_uid, geteuid());
    EXPECT_EQ(list.st_mode & 022, 0u);
    EXPECT_EQ(tree.read("site/.lumigal-pages").find("notes.html"), std::string::npos);
}

// Another user: only root can give a file away here.
bool giveAway(const std::string& path)
{
    return geteuid() == 0 && lchown(path.c_str(), 65534, 65534) == 0;
}

const ListCase ListCases[] = {
    { "TheUsersOwnList", [](ScratchDir&) { return true; }, true },
    { "AListOfAnotherUser", [](ScratchDir& tree) { return giveAway(tree.path("site/.lumigal-pages")); }, false },
    { "AListAnyoneMayWrite",
        [](ScratchDir& tree) { return chmod(tree.path("site/.lumigal-pages").c_str(), 0666) == 0; }, false },
    { "AListItsGroupMayWrite",
        [](ScratchDir& tree) { return chmod(tree.path("site/.lumigal-pages").c_str(), 0664) == 0; }, false },
    { "AListThatIsALink",
        [](ScratchDir& tree) {
            fs::rename(tree.path("site/.lumigal-pages"), tree.path("elsewhere"));
            tree.makeSymlink(tree.path("elsewhere"), "site/.lumigal-pages");
            return true;
        },
        false },
    { "APageOfAnotherUser", [](ScratchDir& tree) { return giveAway(tree.path("site/notes.html")); }, false },
    { "APageThroughALinkedFolder",
        [](ScratchDir& tree) {
            tree.writeFile("outside/notes.html", "mine");
            fs::remove(tree.path("site/notes.html"));
            tree.makeSymlink(tree.path("outside"), "site/linked");
            std::string list = tree.read("site/.lumigal-pages");
            list.replace(list.find("notes.html"), 10, "linked/notes.html");
            tree.writeFile("site/.lumigal-pages", list);
            return true;
        },
        false, "outside/notes.html" },
};

INSTANTIATE_TEST_SUITE_P(Cases, SitePageListTrustTest, testing::ValuesIn(ListCases),
    [](const testing::TestParamInfo<ListCase>& param) { return std::string(param.param.Name); });

// A run that ends before its last page lists the pages it wrote all the same: the next run
// removes those it no longer writes.
struct EarlyEnd {
    const char* Name;
    bool Cancel; ///< else a failure: a folder where the page of a photo of the album goes
};

class SitePageListEarlyEndTest : public SitePageListTest, public testing::WithParamInterface<EarlyEnd> { };

TEST_P(SitePageListEarlyEndTest, LeavesEveryPageItWroteListed)
{
    // The run ends in the album after "sub", whose pages are complete.
    tree.makeDir("pics/sub2");
    test::writeTestImage(tree.path("pics/sub2/d.jpg"), 40, 30);
    GalleryCallbacks callbacks;
    int pages = 0;
    callbacks.PageWritten = [&](const std::string&) { ++pages; };
    if (GetParam().Cancel)
        callbacks.Cancelled = [&] { return pages >= 2; };
    else
        tree.writeFile("site/view/sub/c.jpg.html/in the way", "");
    EXPECT_THROW(createGallery(options, callbacks), Error);
    ASSERT_TRUE(has("albums/sub/index.html"));

    fs::remove_all(tree.path("pics/sub"));
    fs::remove_all(tree.path("site/view/sub/c.jpg.html"));
    createGallery(options);
    EXPECT_FALSE(has("albums/sub"));
    EXPECT_FALSE(has("view/sub"));
    EXPECT_TRUE(has("view/a.jpg.html"));
}

INSTANTIATE_TEST_SUITE_P(Ends, SitePageListEarlyEndTest,
    testing::Values(EarlyEnd { "Cancelled", true }, EarlyEnd { "Failed", false }),
    [](const testing::TestParamInfo<EarlyEnd>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace lumigal
