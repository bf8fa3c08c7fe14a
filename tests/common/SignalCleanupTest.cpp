// SPDX-License-Identifier: MIT
// A run ended by a signal in the middle of a page leaves no temporary file and no page.
#include "ScratchDir.h"

#include "common/SignalCleanup.h"
#include "gallery/run/CreateGallery.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

class SignalCleanupTest : public testing::TestWithParam<int> {
protected:
    // Runs the gallery in a child that sends itself the signal once atImage cells are written,
    // and expects the child ended by that signal: a shell shows 128 + signal.
    static void expectEndedBySignal(const GalleryOptions& options, std::int64_t atImage)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            installSignalCleanup();
            GalleryCallbacks callbacks;
            callbacks.ImageWritten = [atImage](std::int64_t written, std::int64_t) {
                if (written == atImage)
                    kill(getpid(), GetParam());
            };
            try {
                createGallery(options, callbacks);
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), GetParam());
    }
};

TEST_P(SignalCleanupTest, RunStoppedInTheMiddleOfAPageLeavesOnlyTheImages)
{
    ScratchDir tree;
    tree.makeFile("pics/a.jpg");
    tree.makeFile("pics/b.jpg");
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    // The signal arrives while the first page is open as its temporary file.
    expectEndedBySignal(options, 1);
    EXPECT_EQ(tree.list("pics"), (std::vector<std::string> { "a.jpg", "b.jpg" }));
}

TEST_P(SignalCleanupTest, RunStoppedWhileBothHalvesOfItsPagesAreWrittenLeavesNoTemporaryFile)
{
    ScratchDir tree;
    std::vector<std::string> images;
    for (int i = 0; i < 60; ++i)
        images.push_back(std::string(i < 10 ? "a0" : "a") + std::to_string(i) + ".jpg");
    for (const std::string& image : images)
        tree.makeFile("pics/" + image);
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.UseAmount = true;
    options.Amount = 1;
    // The later pages are being written on another thread meanwhile.
    expectEndedBySignal(options, 3);
    // Pages complete before the signal may stay; nothing else does.
    for (const std::string& name : tree.list("pics")) {
        if (std::find(images.begin(), images.end(), name) != images.end())
            continue;
        ASSERT_TRUE(name.starts_with("images")) << name;
        EXPECT_TRUE(tree.read("pics/" + name).ends_with("</HTML>\r\n")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
    [](const testing::TestParamInfo<int>& paramInfo) { return std::string(sigabbrev_np(paramInfo.param)); });

} // namespace
