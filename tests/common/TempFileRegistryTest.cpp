// SPDX-License-Identifier: MIT
// The cleanup of a signal removes a temporary file another thread is creating at that moment,
// and no file is created after it.
#include "ScratchDir.h"

#include "common/TempFileRegistry.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

TEST(TempFileRegistry, CleanupWaitsForAFileBeingCreatedOnAnotherThreadAndRefusesLaterOnes)
{
    ScratchDir dir;
    const std::string path = dir.path("being-made");
    const std::string later = dir.path("later");
    // In a child: the cleanup ends the registry for good, as it ends the process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> recorded { false };
        std::thread maker([&] {
            const int slot = tempfiles::add(path);
            recorded = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0)
                ::close(fd);
            tempfiles::created(slot);
        });
        while (!recorded)
            std::this_thread::yield();
        tempfiles::unlinkAll();
        const bool refused = tempfiles::add(later) == tempfiles::Refused;
        maker.join();
        _exit(refused ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a record was taken after the cleanup began";
    EXPECT_EQ(dir.list(), std::vector<std::string> {});
}

// As many files at once as the first slots hold, one more, and one for each of many workers.
class TempFileRegistryCountTest : public testing::TestWithParam<int> { };

TEST_P(TempFileRegistryCountTest, CleanupRemovesEveryFileBeingWrittenAtOnce)
{
    ScratchDir dir;
    const int files = GetParam();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int k = 0; k < files; ++k) {
            const std::string path = dir.path(".temp-" + std::to_string(k));
            const int slot = tempfiles::add(path);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                _exit(3);
            ::close(fd);
            tempfiles::created(slot);
        }
        tempfiles::unlinkAll();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.list().size(), 0u) << "files left: " << dir.list().size();
}

INSTANTIATE_TEST_SUITE_P(Files, TempFileRegistryCountTest, testing::Values(64, 65, 300),
    [](const testing::TestParamInfo<int>& paramInfo) { return std::to_string(paramInfo.param) + "Files"; });

} // namespace
