// SPDX-License-Identifier: MIT
// A batch makes several photos at once, each on a worker with its own decode: its files, its
// indexes, its first error and what a cancel keeps are those of a batch that makes one photo at
// a time.
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/CancelledError.h"
#include "common/Error.h"
#include "common/FolderHandle.h"
#include "thumbnails/ThumbnailBatch.h"
#include "thumbnails/ThumbnailIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

constexpr std::size_t Photos = 8;

// A name no file system takes: its picture cannot be written, though nothing is in its way.
std::string unwritableName(char letter)
{
    return std::string(300, letter) + ".jpg";
}

class ThumbnailBatchWorkersTest : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override
    {
        dir.makeDir("pics");
        for (std::size_t k = 0; k < Photos; ++k) {
            const std::string name = "p" + std::to_string(k) + ".jpg";
            // Each photo of another size, so that a picture written under another's name shows.
            test::writeTestImage(dir.path("pics/" + name), 120 + 10 * int(k), 80 + 7 * int(k));
            jobs.push_back(ThumbnailJob { dir.path("pics/" + name), name });
        }
    }

    // Runs a batch over two sizes, in the folders small and big below under, and checks that
    // its progress never goes back and always counts every photo.
    ThumbnailSetResult run(const std::string& under, ThumbnailBatchHooks hooks, std::size_t workers)
    {
        const FolderHandle small = FolderHandle::open(dir.path(under + "/small"), true);
        const FolderHandle big = FolderHandle::open(dir.path(under + "/big"), true);
        const std::vector<ThumbnailTarget> targets = { ThumbnailTarget { &small, ThumbnailSpec { 30, 30, 85 } },
            ThumbnailTarget { &big, ThumbnailSpec { 90, 90, 85 } } };
        std::size_t last = 0;
        const auto report = hooks.Progress;
        hooks.Progress = [&](std::size_t done, std::size_t total) {
            EXPECT_GE(done, last);
            EXPECT_EQ(total, jobs.size());
            last = done;
            if (report)
                report(done, total);
        };
        hooks.Workers = workers;
        return makeThumbnailSets(targets, jobs, hooks);
    }

    // Every picture below under lies in its folder's index.
    void expectIndexed(const std::string& under)
    {
        for (const char* size : { "/small", "/big" }) {
            const ThumbnailIndex index = ThumbnailIndex::load(FolderHandle::open(dir.path(under + size), false));
            for (const ThumbnailJob& job : jobs) {
                const bool there = fs::exists(dir.path(under + size + "/" + job.RelativePath));
                EXPECT_TRUE(!there || index.lists(job.RelativePath)) << size << "/" << job.RelativePath;
            }
        }
    }

    ScratchDir dir;
    std::vector<ThumbnailJob> jobs;
};

TEST_P(ThumbnailBatchWorkersTest, MakesTheFilesOfABatchOfOneWorker)
{
    const ThumbnailSetResult one = run("one", {}, 1);
    const ThumbnailSetResult many = run("many", {}, GetParam());
    EXPECT_EQ(many.Decoded, Photos);
    for (std::size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(many.Targets[t].Sizes, one.Targets[t].Sizes);
        EXPECT_EQ(many.Targets[t].Made, Photos);
    }
    const std::string indexName(ThumbnailIndex::FileName);
    for (const char* size : { "small", "big" }) {
        const std::string folder = std::string("/") + size + "/";
        EXPECT_EQ(dir.list("many" + folder), dir.list("one" + folder));
        EXPECT_EQ(dir.read("many" + folder + indexName), dir.read("one" + folder + indexName));
        for (const ThumbnailJob& job : jobs)
            EXPECT_EQ(dir.read("many" + folder + job.RelativePath), dir.read("one" + folder + job.RelativePath))
                << size << "/" << job.RelativePath;
    }
}

TEST_P(ThumbnailBatchWorkersTest, AFailureStopsTheBatchNamesTheFirstAndKeepsWhatWasMade)
{
    // Two pictures that cannot be written; whichever worker meets its failure first, the
    // batch names the earlier job, as a batch of one worker does.
    // The first one is slow to decode, so that the second fails while it is still under way.
    test::writeTestImage(dir.path("pics/p3.jpg"), 4000, 3000);
    const std::vector<ThumbnailJob> good = jobs;
    jobs[3] = ThumbnailJob { jobs[3].Source, unwritableName('x') };
    jobs[5] = ThumbnailJob { jobs[5].Source, unwritableName('y') };
    try {
        run("out", {}, GetParam());
        FAIL() << "the batch did not fail";
    } catch (const IoError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(unwritableName('x').substr(0, 200)), std::string::npos) << message;
    }
    // Every job before the failed one was taken before it and ended: its pictures stay.
    for (std::size_t k = 0; k < 3; ++k)
        for (const char* size : { "/small/", "/big/" })
            EXPECT_TRUE(fs::is_regular_file(dir.path("out" + std::string(size) + jobs[k].RelativePath)))
                << size << jobs[k].RelativePath;
    // One worker takes no job after it; more may have begun the next few already.
    for (std::size_t k = 4; k < Photos && GetParam() == 1; ++k)
        EXPECT_FALSE(fs::exists(dir.path("out/small/" + good[k].RelativePath))) << good[k].RelativePath;
    jobs = good;
    expectIndexed("out");

    // The next batch keeps them and makes only the rest.
    std::size_t there = 0;
    for (const ThumbnailJob& job : jobs)
        there += fs::exists(dir.path("out/small/" + job.RelativePath)) ? 1u : 0u;
    const ThumbnailSetResult next = run("out", {}, GetParam());
    EXPECT_EQ(next.Targets[0].Made, Photos - there);
}

TEST_P(ThumbnailBatchWorkersTest, ACancelStopsTheBatchAndKeepsWhatWasMade)
{
    ThumbnailBatchHooks hooks;
    std::size_t progressed = 0;
    hooks.Progress = [&](std::size_t, std::size_t) { ++progressed; };
    hooks.Cancelled = [&] { return progressed > 0; };
    EXPECT_THROW(run("out", hooks, GetParam()), CancelledError);
    expectIndexed("out");
    std::size_t there = 0;
    for (const ThumbnailJob& job : jobs)
        there += fs::exists(dir.path("out/small/" + job.RelativePath)) ? 1u : 0u;
    EXPECT_GT(there, 0u);

    const ThumbnailSetResult next = run("out", {}, GetParam());
    EXPECT_EQ(next.Targets[0].Made, Photos - there);
    EXPECT_EQ(run("out", {}, GetParam()).Decoded, 0u);
}

std::string workerCountName(const testing::TestParamInfo<std::size_t>& workers)
{
    static const char* const Names[] = { "", "OneWorker", "TwoWorkers", "ThreeWorkers" };
    return Names[workers.param];
}

INSTANTIATE_TEST_SUITE_P(Workers, ThumbnailBatchWorkersTest,
    testing::Values(std::size_t { 1 }, std::size_t { 2 }, std::size_t { 3 }), workerCountName);

} // namespace
} // namespace lumigal
