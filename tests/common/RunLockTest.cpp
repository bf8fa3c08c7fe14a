// SPDX-License-Identifier: MIT
// Two runs writing into one folder at once: the second one waits a little, then gives up.
#include "ScratchDir.h"

#include "common/Error.h"
#include "common/RunLock.h"
#include "gallery/run/CreateGallery.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Another process's run, as the lock sees it: a separate open of the folder, locked.
class OtherRun {
public:
    explicit OtherRun(const std::string& folder)
        : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherRun() { close(m_fd); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

private:
    int m_fd;
};

TEST(RunLockTest, SecondLockWaitsThenNamesTheFolder)
{
    ScratchDir tree;
    {
        const RunLock first(tree.root(), tree.root(), std::chrono::milliseconds(0));
        try {
            const RunLock second(tree.root(), "shown name", std::chrono::milliseconds(100));
            ADD_FAILURE() << "two runs held the lock";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Another run is writing in \"shown name\".", 0), 0u)
                << error.what();
        }
    }
    // Released with the first run; nothing is left in the folder.
    const RunLock again(tree.root(), tree.root(), std::chrono::milliseconds(0));
    EXPECT_TRUE(tree.list().empty());
}

struct UnopenableFolderCase {
    const char* Name;
    const char* Folder; // below the scratch folder, which holds the file "file"
    const char* Reason;
};

void PrintTo(const UnopenableFolderCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RunLockUnopenableTest : public testing::TestWithParam<UnopenableFolderCase> { };

// A folder the lock cannot open is not run into unlocked: the error names it and why.
TEST_P(RunLockUnopenableTest, IsAnErrorNamingTheFolder)
{
    ScratchDir tree;
    tree.writeFile("file", "");
    try {
        const RunLock lock(tree.path(GetParam().Folder), "shown name", std::chrono::milliseconds(0));
        ADD_FAILURE() << "locked a folder that cannot be opened";
    } catch (const IoError& error) {
        EXPECT_EQ(
            std::string(error.what()), std::string("Cannot lock the folder \"shown name\": ") + GetParam().Reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLockUnopenableTest,
    testing::Values(UnopenableFolderCase { "Missing", "missing", "No such file or directory" },
        UnopenableFolderCase { "BelowAFile", "file/sub", "Not a directory" },
        UnopenableFolderCase { "AFile", "file", "Not a directory" }),
    [](const testing::TestParamInfo<UnopenableFolderCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct NewFolderCase {
    const char* Name;
    const char* OutputFile; // "@" stands for the scratch folder
    const char* Folder; // the pages' folder below the scratch folder
};

void PrintTo(const NewFolderCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RunLockNewFolderTest : public testing::TestWithParam<NewFolderCase> { };

// A modern run into a folder that is not there yet makes it and locks it before its first
// page: a second run started at the same moment finds it taken instead of mixing its pages in.
TEST_P(RunLockNewFolderTest, IsMadeAndLockedBeforeTheFirstPage)
{
    ScratchDir tree;
    tree.makeFile("pics/a.jpg");
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.Style = ModernStyle;
    options.OutputFile = GetParam().OutputFile;
    if (options.OutputFile.starts_with("@"))
        options.OutputFile = tree.root() + options.OutputFile.substr(1);
    const std::string folder = tree.path(GetParam().Folder);
    int checks = 0;
    GalleryCallbacks callbacks;
    // The first cell is written while the first page is still being made.
    callbacks.ImageWritten = [&](std::int64_t, std::int64_t) {
        ++checks;
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << folder;
        const int locked = flock(fd, LOCK_EX | LOCK_NB);
        const int error = errno;
        close(fd);
        EXPECT_EQ(locked, -1) << "another run could take " << folder;
        EXPECT_EQ(error, EWOULDBLOCK);
    };
    ASSERT_EQ(createGallery(options, callbacks).Outcome, GalleryOutcome::PagesWritten);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(tree.list(GetParam().Folder), std::vector<std::string> { "index.html" });
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLockNewFolderTest,
    testing::Values(NewFolderCase { "RelativeToTheImages", "newsite/index.html", "pics/newsite" },
        NewFolderCase { "AbsoluteAndTwoLevelsDeep", "@/web/newsite/index.html", "web/newsite" }),
    [](const testing::TestParamInfo<NewFolderCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(RunLockTest, RunIntoAFolderInUseWritesNothing)
{
    ScratchDir tree;
    tree.makeFile("pics/a.jpg");
    tree.makeDir("web");
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.OutputFile = tree.path("web/index.html");
    {
        const OtherRun other(tree.path("web"));
        try {
            createGallery(options);
            ADD_FAILURE() << "the run wrote while another one was writing";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Another run is writing in \"" + tree.path("web") + "\".", 0), 0u)
                << error.what();
        }
        EXPECT_TRUE(tree.list("web").empty());
    }
    EXPECT_EQ(createGallery(options).Pages, std::vector<std::string> { tree.path("web/index.html") });
    EXPECT_EQ(tree.list("web"), std::vector<std::string> { "index.html" });
}

} // namespace
