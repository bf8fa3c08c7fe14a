// SPDX-License-Identifier: MIT
// The run's outcomes, its failures and what it promises never to damage.
#include "ScratchDir.h"

#include "common/CancelledError.h"
#include "common/PathRules.h"
#include "common/RunLock.h"
#include "gallery/run/CreateGallery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Drives createGallery over a small image folder and checks what it returns, throws, reports
// through its callbacks and leaves on disk. The fixture holds the options and callbacks, which the
// tests and the parameterized suites derived from it adjust before a run; CountKnown and
// PageWritten append to counts and pages, so a test can tell how far the run got. Tests of
// failures mostly take the error's text from runError and then compare listings and file contents
// with what stood there before. The images are filler bytes, not real pictures.
class GalleryRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeFile("pics/b.jpg", 10);
        tree.makeFile("pics/sub/c.png", 20);
        options.LastDir = tree.path("pics");
        callbacks.CountKnown = [this](std::int64_t total) { counts.push_back(total); };
        callbacks.PageWritten = [this](const std::string& name) { pages.push_back(name); };
    }

    // Gives the text of the run's Error, or "no error" when it ends normally, which holds none of
    // the fragments the tests look for, so an unexpected success fails them. Exceptions of other
    // types pass through to the test.
    std::string runError()
    {
        try {
            createGallery(options, callbacks);
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    }

    ScratchDir tree;
    GalleryOptions options;
    GalleryCallbacks callbacks;
    std::vector<std::int64_t> counts;
    std::vector<std::string> pages;
};

TEST_F(GalleryRunTest, NothingTickedOrNothingFoundWritesNothing)
{
    options.JPG = options.JPEG = options.GIF = options.PNG = false;
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::NoImages);
    options.JPG = true;
    tree.makeFile("empty/readme.txt");
    options.LastDir = tree.path("empty");
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::NoImages);
    EXPECT_EQ(counts, (std::vector<std::int64_t> { 0, 0 }));
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "b.jpg", "sub" }));
    EXPECT_EQ(tree.list("empty"), std::vector<std::string> { "readme.txt" });
    EXPECT_STREQ(NoImagesText, "In this directory\rno images exists");
}

TEST_F(GalleryRunTest, CountIncludesSubdirectoriesAndTheRunLeavesTheCurrentDirectoryAlone)
{
    options.IncludeSubDirs = true;
    std::vector<std::int64_t> progress;
    // Packs both numbers into one: image 1 of 2 gives 1 * 10 + 2 = 12, image 2 of 2 gives 22.
    callbacks.ImageWritten
        = [&](std::int64_t written, std::int64_t total) { progress.push_back(written * 10 + total); };
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    EXPECT_EQ(counts, std::vector<std::int64_t> { 2 });
    EXPECT_EQ(progress, (std::vector<std::int64_t> { 12, 22 }));
    EXPECT_EQ(paths::currentDirectory(), "/");
    EXPECT_NE(tree.read("pics/images.html").find("sub/c.png"), std::string::npos);
}

TEST_F(GalleryRunTest, ImageDirectoryWithASemicolonIsOneDirectory)
{
    tree.makeFile("a;b/x.gif");
    options.LastDir = tree.path("a;b");
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    EXPECT_NE(tree.read("a;b/images.html").find("<img src=\"x.gif\">"), std::string::npos);
}

TEST_F(GalleryRunTest, ImageDirectoryThatCannotBeEnteredIsAnError)
{
    options.LastDir = tree.path("gone");
    const std::string message = runError();
    EXPECT_NE(message.find(tree.path("gone")), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_TRUE(pages.empty());
}

TEST_F(GalleryRunTest, MissingOutputFolderIsAnErrorThatLeavesNothingBehind)
{
    options.OutputFile = tree.path("nowhere/images.html");
    const std::string message = runError();
    EXPECT_NE(message.find(tree.path("nowhere/images.html")), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "b.jpg", "sub" }));
}

TEST_F(GalleryRunTest, RefusesAPageNameThatIsOneOfTheImages)
{
    options.OutputFile = "b.jpg";
    EXPECT_NE(runError().find("b.jpg"), std::string::npos);
    EXPECT_EQ(tree.read("pics/b.jpg"), std::string(10, 'x'));

    // A later page of the chain, reached through a link, counts too.
    tree.makeFile("pics/web.html");
    // With one image a page and sub included there are two pages, web.html and web_1.html, and the
    // link makes the second one b.jpg itself.
    tree.makeSymlink(tree.path("pics/b.jpg"), "pics/web_1.html");
    options.OutputFile = "web.html";
    options.IncludeSubDirs = true;
    options.UseAmount = true;
    options.Amount = 1;
    const std::string message = runError();
    EXPECT_NE(message.find("web_1.html"), std::string::npos) << message;
    EXPECT_EQ(tree.read("pics/b.jpg"), std::string(10, 'x'));
    // web.html is no image and could have been replaced, but it keeps its old content: the whole
    // chain is checked before the first page is written.
    EXPECT_EQ(tree.read("pics/web.html"), "x");
    EXPECT_TRUE(pages.empty());
}

// How the page's name comes to mean the image: it is the image's own path, a second name of the
// same inode, or a link that resolves to it.
enum class PageLink { SameName, HardLink, SymbolicLink };

struct OverwriteCase {
    const char* Name;
    PageLink Link;
    bool HideImageSize;
};

// With sizes hidden the walk takes an image's identity from its folder's listing instead of
// looking the file up: the check must catch every way a page can name an image either way.
class GalleryRunOverwriteTest : public GalleryRunTest, public testing::WithParamInterface<OverwriteCase> { };

TEST_P(GalleryRunOverwriteTest, RefusesAPageThatIsAnImage)
{
    const OverwriteCase& c = GetParam();
    options.HideImageSize = c.HideImageSize;
    // The image at stake is in sub, so without this the run would not count it among its images
    // and there would be nothing to refuse.
    options.IncludeSubDirs = true;
    if (c.Link == PageLink::SameName) {
        options.OutputFile = "sub/c.png";
    } else {
        options.OutputFile = "page.html";
        if (c.Link == PageLink::HardLink)
            ASSERT_EQ(link(tree.path("pics/sub/c.png").c_str(), tree.path("pics/page.html").c_str()), 0);
        else
            tree.makeSymlink(tree.path("pics/sub/c.png"), "pics/page.html");
    }
    const std::string message = runError();
    EXPECT_NE(message.find("would overwrite the image \"" + tree.path("pics/sub/c.png") + "\""), std::string::npos)
        << message;
    EXPECT_EQ(tree.read("pics/sub/c.png"), std::string(20, 'x'));
    EXPECT_TRUE(pages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryRunOverwriteTest,
    testing::Values(OverwriteCase { "SameName", PageLink::SameName, false },
        OverwriteCase { "SameNameSizesHidden", PageLink::SameName, true },
        OverwriteCase { "HardLink", PageLink::HardLink, false },
        OverwriteCase { "HardLinkSizesHidden", PageLink::HardLink, true },
        OverwriteCase { "SymbolicLink", PageLink::SymbolicLink, false },
        OverwriteCase { "SymbolicLinkSizesHidden", PageLink::SymbolicLink, true }),
    [](const testing::TestParamInfo<OverwriteCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(GalleryRunTest, FailedPageKeepsTheCompletedOnesAndTheNextRunStartsClean)
{
    tree.makeFile("pics/d.jpg", 30);
    // A folder appears where the second page should go once the first one is written. A run that
    // can be cancelled writes its pages in order, so the second page comes after the first.
    callbacks.Cancelled = [] { return false; };
    callbacks.PageWritten = [this](const std::string& name) {
        pages.push_back(name);
        // A file cannot take the place of a folder, so writing the second page fails. One image a
        // page makes two pages here, of b.jpg and d.jpg, since sub is not searched.
        tree.makeDir("pics/images_1.html");
    };
    options.UseAmount = true;
    options.Amount = 1;
    options.Column = 2;
    const std::string message = runError();
    EXPECT_NE(message.find("images_1.html"), std::string::npos) << message;
    EXPECT_EQ(pages, std::vector<std::string> { "images.html" });
    EXPECT_EQ(
        tree.list("pics"), (std::vector<std::string> { "b.jpg", "d.jpg", "images.html", "images_1.html", "sub" }));
    EXPECT_TRUE(tree.list("pics/images_1.html").empty());

    std::filesystem::remove(tree.path("pics/images_1.html"));
    // The new callback only records names; the old one would put the folder back and make this run
    // fail too.
    callbacks.PageWritten = [this](const std::string& name) { pages.push_back(name); };
    pages.clear();
    const GalleryResult result = createGallery(options, callbacks);
    EXPECT_EQ(result.Outcome, GalleryOutcome::PagesWritten);
    EXPECT_EQ(result.Pages, (std::vector<std::string> { "images.html", "images_1.html" }));
    EXPECT_EQ(pages, result.Pages);
    // The second search finds the first table of the page, the first one a table that opens
    // straight into a row. Given a table, equal positions mean that the page's first table starts
    // with a row, with nothing carried over from the failed run.
    EXPECT_EQ(tree.read("pics/images_1.html").find("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">\r\n  <TR"),
        tree.read("pics/images_1.html").find("<TABLE WIDTH"));
}

struct CancelCase {
    const char* Name;
    std::size_t PagesBeforeCancel;
    std::vector<std::string> Left;
};

class GalleryRunCancelTest : public GalleryRunTest, public testing::WithParamInterface<CancelCase> { };

// A cancel ends the run as a failure does: the pages complete stay, nothing half-written is
// left, and the folder is free for the next run, which writes every page.
TEST_P(GalleryRunCancelTest, KeepsTheCompletePagesAndFreesTheFolder)
{
    tree.makeFile("pics/d.jpg", 30);
    tree.makeFile("pics/e.jpg", 40);
    options.UseAmount = true;
    options.Amount = 1;
    // Reads pages, which PageWritten fills, so the answer changes as the run goes on: for 1 it is
    // false until images.html is reported, for 0 it is true from the first question.
    callbacks.Cancelled = [this] { return pages.size() >= GetParam().PagesBeforeCancel; };
    EXPECT_THROW(createGallery(options, callbacks), CancelledError);
    // The search is complete even when the cancel holds from the start: b.jpg, d.jpg and e.jpg are
    // counted, c.png in sub is not.
    EXPECT_EQ(counts, std::vector<std::int64_t> { 3 });
    EXPECT_EQ(pages.size(), GetParam().PagesBeforeCancel);
    EXPECT_EQ(tree.list("pics"), GetParam().Left);
    // No waiting is allowed, so the folder must be free already. The temporary lock goes at the
    // end of this statement, before the next run needs the folder.
    EXPECT_NO_THROW(RunLock(tree.path("pics"), "pics", std::chrono::milliseconds(0)));

    callbacks.Cancelled = nullptr;
    const GalleryResult result = createGallery(options, callbacks);
    EXPECT_EQ(result.Pages, (std::vector<std::string> { "images.html", "images_1.html", "images_2.html" }));
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryRunCancelTest,
    testing::Values(CancelCase { "RightAfterTheSearch", 0, { "b.jpg", "d.jpg", "e.jpg", "sub" } },
        CancelCase { "AfterTheFirstPage", 1, { "b.jpg", "d.jpg", "e.jpg", "images.html", "sub" } },
        CancelCase { "AfterTheSecondPage", 2, { "b.jpg", "d.jpg", "e.jpg", "images.html", "images_1.html", "sub" } }),
    [](const testing::TestParamInfo<CancelCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// The expected mode is 0666 without the mask's bits: mask 022 gives 0644, 002 gives 0664 and 077
// gives 0600.
struct UmaskCase {
    const char* Name;
    mode_t mask;
    mode_t pageMode;
};

class GalleryRunUmaskTest : public GalleryRunTest, public testing::WithParamInterface<UmaskCase> { };

// The cases run one after another in one process: each run reads the umask as it is then.
TEST_P(GalleryRunUmaskTest, ReplacesAnExistingPageWithAFileReadableByTheUmask)
{
    tree.makeFile("pics/images.html", 100000);
    // Differs from the mode expected under masks 022 and 002, so a page that kept the old file's
    // mode would fail there; under 077 only the size tells that the page was replaced.
    ASSERT_EQ(chmod(tree.path("pics/images.html").c_str(), 0600), 0);
    // The umask belongs to the whole process, so it is put back right after the run; the check in
    // between uses EXPECT because an ASSERT that failed would return before that.
    const mode_t previous = umask(GetParam().mask);
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    umask(previous);
    struct stat info { };
    ASSERT_EQ(stat(tree.path("pics/images.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, GetParam().pageMode);
    EXPECT_LT(info.st_size, 100000);
}

INSTANTIATE_TEST_SUITE_P(Masks, GalleryRunUmaskTest,
    testing::Values(
        UmaskCase { "Mask022", 022, 0644 }, UmaskCase { "Mask002", 002, 0664 }, UmaskCase { "Mask077", 077, 0600 }),
    [](const testing::TestParamInfo<UmaskCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(GalleryRunTest, SizesBeyondTwoGigabytesAreShownInFull)
{
    const int fd = open(tree.path("pics/big.gif").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 3 GiB is above 2147483647, the largest signed 32-bit number; cut to 32 bits it would turn
    // into -1073741824.
    ASSERT_EQ(ftruncate(fd, 3221225472LL), 0); // sparse: takes no disk space
    close(fd);
    EXPECT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    // The page sets a point before the last three digits: 3221225472 bytes appear as 3221225.472.
    EXPECT_NE(tree.read("pics/images.html").find("big.gif&nbsp;&nbsp;3221225.472&nbsp;byte"), std::string::npos);
}

} // namespace
