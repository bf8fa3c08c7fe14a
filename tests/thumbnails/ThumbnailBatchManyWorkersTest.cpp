// SPDX-License-Identifier: MIT
// Many more workers than cores, over a few dozen photos that all need resampling, batch after
// batch: every picture is the one a single worker makes, and nothing crashes on the way.
#include "ScratchDir.h"
#include "TestImages.h"
#include "common/FolderHandle.h"
#include "thumbnails/ThumbnailBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

constexpr std::size_t Photos = 36;
constexpr std::size_t Workers = 16;
// Each batch starts and ends every resampler anew; enough of them to meet the moments when one
// worker sets one up while another ends its own.
constexpr int Batches = 6;

const std::vector<ThumbnailSpec> Sizes
    = { ThumbnailSpec { 40, 40, 85 }, ThumbnailSpec { 80, 80, 85 }, ThumbnailSpec { 150, 150, 85 } };

class ThumbnailBatchManyWorkersTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir.makeDir("pics");
        for (std::size_t k = 0; k < Photos; ++k) {
            // JPEG and PNG take different ways to their pictures; each photo of its own size.
            const std::string name = std::string("p").append(std::to_string(k)).append(k % 3 == 2 ? ".png" : ".jpg");
            test::writeTestImage(dir.path("pics/" + name), 300 + 7 * int(k), 200 + 5 * int(k), k % 4 == 1 ? 6 : 1);
            jobs.push_back(ThumbnailJob { dir.path("pics/" + name), name + (k % 3 == 2 ? ".png" : "") });
        }
    }

    void run(const std::string& under, std::size_t workers)
    {
        std::vector<FolderHandle> folders;
        folders.reserve(Sizes.size());
        std::vector<ThumbnailTarget> targets;
        for (std::size_t t = 0; t < Sizes.size(); ++t) {
            folders.push_back(FolderHandle::open(dir.path(under + "/" + std::to_string(t)), true));
            targets.push_back(ThumbnailTarget { &folders.back(), Sizes[t] });
        }
        ThumbnailBatchHooks hooks;
        hooks.Workers = workers;
        const ThumbnailSetResult result = makeThumbnailSets(targets, jobs, hooks);
        ASSERT_EQ(result.Decoded, Photos);
        for (const ThumbnailBatchResult& target : result.Targets)
            EXPECT_EQ(target.Made, Photos);
    }

    ScratchDir dir;
    std::vector<ThumbnailJob> jobs;
};

TEST_F(ThumbnailBatchManyWorkersTest, MakesThePicturesOfOneWorkerBatchAfterBatch)
{
    run("one", 1);
    for (int batch = 0; batch < Batches; ++batch) {
        const std::string under = "many" + std::to_string(batch);
        run(under, Workers);
        for (std::size_t t = 0; t < Sizes.size(); ++t)
            for (const ThumbnailJob& job : jobs) {
                const std::string picture
                    = std::string("/").append(std::to_string(t)).append("/").append(job.RelativePath);
                ASSERT_EQ(dir.read(under + picture), dir.read("one" + picture)) << under << picture;
            }
    }
}

} // namespace
} // namespace lumigal
