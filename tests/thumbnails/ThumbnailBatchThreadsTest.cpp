// SPDX-License-Identifier: MIT
// The threads of a batch with the stand-in imaging module, for the thread sanitizer: many
// workers make what one makes, and a cancel asked while pictures are made ends the decodes
// under way, on every worker, rather than waiting for each to end on its own.
#include "ScratchDir.h"
#include "ThumbnailBatchRun.h"
#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "thumbnails/ImagingModule.h"
#include "thumbnails/ThumbnailBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// Sixteen workers over a few dozen photos, one of which cannot be read, into two folders,
// batch after batch; each batch's files and results are those of one worker.
TEST(ThumbnailBatchThreadsTest, ManyWorkersMakeWhatOneMakes)
{
    const ScratchDir dir;
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < 40; ++k) {
        const std::string name = std::string("p").append(std::to_string(k)).append(".jpg");
        dir.writeFile(
            "pics/" + name, k == 7 ? "no photo" : std::to_string(300 + k) + " " + std::to_string(200 + 3 * k));
        jobs.push_back(ThumbnailJob { dir.path("pics/" + name), "sub" + std::to_string(k % 3) + "/" + name });
    }
    const auto run = [&](const std::string& under, std::size_t workers) {
        const FolderHandle small = FolderHandle::open(dir.path(under + "/small"), true);
        const FolderHandle big = FolderHandle::open(dir.path(under + "/big"), true);
        ThumbnailBatchHooks hooks;
        hooks.Workers = workers;
        std::size_t lastDone = 0;
        hooks.Progress = [&](std::size_t done, std::size_t) {
            EXPECT_GE(done, lastDone);
            lastDone = done;
        };
        const ThumbnailSetResult result
            = makeThumbnailSets({ ThumbnailTarget { &small, ThumbnailSpec { 40, 40, 85 } },
                                    ThumbnailTarget { &big, ThumbnailSpec { 90, 90, 85 } } },
                jobs, hooks);
        EXPECT_EQ(lastDone, jobs.size());
        std::string made = std::to_string(result.Decoded) + "\n";
        for (const ThumbnailBatchResult& target : result.Targets) {
            made += std::to_string(target.Made) + "\n";
            for (const std::string& image : target.Unreadable)
                made += image + "\n";
        }
        for (const char* folder : { "/small/", "/big/" })
            for (const ThumbnailJob& job : jobs)
                made += dir.read(under + folder + job.RelativePath);
        return made;
    };
    const std::string one = run("one", 1);
    for (int batch = 0; batch < 4; ++batch)
        EXPECT_EQ(run("many" + std::to_string(batch), 16), one);
}

// With the stand-in imaging module: a "slow" photo is decoded until the batch says stop; should
// it never say so, its pictures are made after ten seconds. No decode ends by itself, so the
// batch looks for the cancel while they go on.
class ThumbnailBatchCancelTest : public testing::TestWithParam<std::size_t> { };

TEST_P(ThumbnailBatchCancelTest, ACancelEndsTheDecodesUnderWay)
{
    const ScratchDir dir;
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < 6; ++k) {
        const std::string name = "p" + std::to_string(k) + ".jpg";
        dir.writeFile("pics/" + name, "300 200 slow");
        jobs.push_back(ThumbnailJob { dir.path("pics/" + name), name });
    }
    const std::uint64_t before = ImagingModule::decodeCount();
    ThumbnailBatchHooks hooks;
    hooks.Workers = GetParam();
    hooks.Cancelled = [&] { return ImagingModule::decodeCount() >= before + 2; };
    EXPECT_THROW(test::makeThumbnailsIn(dir.path("thumbs"), jobs, ThumbnailSpec { 40, 40, 85 }, hooks), CancelledError);
    EXPECT_EQ(dir.list("thumbs"), std::vector<std::string> {});
}

std::string workerCountName(const testing::TestParamInfo<std::size_t>& workers)
{
    return std::to_string(workers.param) + "Workers";
}

INSTANTIATE_TEST_SUITE_P(
    Workers, ThumbnailBatchCancelTest, testing::Values(std::size_t { 2 }, std::size_t { 16 }), workerCountName);

} // namespace
} // namespace lumigal
