// SPDX-License-Identifier: MIT
// A run ended by a signal in the middle of a page leaves no temporary file and no page.
#include "ScratchDir.h"

#include "common/SignalCleanup.h"
#include "gallery/CreateGallery.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

class SignalCleanupTest : public testing::TestWithParam<int> { };

TEST_P(SignalCleanupTest, RunStoppedInTheMiddleOfAPageLeavesOnlyTheImages)
{
    ScratchDir tree;
    tree.makeFile("pics/a.jpg");
    tree.makeFile("pics/b.jpg");
    GalleryOptions options;
    options.LastDir = tree.path("pics");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        installSignalCleanup();
        GalleryCallbacks callbacks;
        // The signal arrives while the first page is open as its temporary file.
        callbacks.ImageWritten = [](std::int64_t, std::int64_t) { kill(getpid(), GetParam()); };
        try {
            createGallery(options, callbacks);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Ended by the signal itself: a shell shows 128 + signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a.jpg", "b.jpg" }));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
    [](const testing::TestParamInfo<int>& paramInfo) { return std::string(sigabbrev_np(paramInfo.param)); });

} // namespace
