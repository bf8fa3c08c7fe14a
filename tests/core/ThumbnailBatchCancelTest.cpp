// SPDX-License-Identifier: MIT
// A cancel asked while pictures are made ends the decodes under way, on every worker, rather
// than waiting for each to end on its own.
#include "ScratchDir.h"
#include "common/CancelledError.h"
#include "thumbnails/ImagingModule.h"
#include "thumbnails/ThumbnailBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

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
    EXPECT_THROW(makeThumbnails(dir.path("thumbs"), jobs, ThumbnailSpec { 40, 40, 85 }, hooks), CancelledError);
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
