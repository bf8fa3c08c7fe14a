// SPDX-License-Identifier: MIT
// Two runs writing into one folder at once: the second one waits a little, then gives up.
#include "ScratchDir.h"

#include "common/Error.h"
#include "common/RunLock.h"
#include "gallery/CreateGallery.h"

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
