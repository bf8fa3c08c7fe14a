// SPDX-License-Identifier: MIT
// A site makes every size of a photo (thumbnail, its double, web-sized and smaller copy) from
// one decode of it, and decodes again only the photos one of whose sizes is stale.
#include "ScratchDir.h"
#include "TestImages.h"
#include "ThumbnailBatchRun.h"
#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "gallery/run/CreateGallery.h"
#include "thumbnails/ImagingModule.h"
#include "thumbnails/ThumbnailBatch.h"
#include "thumbnails/ThumbnailIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lumigal {
namespace {

using test::pictureSize;
using test::ScratchDir;
namespace fs = std::filesystem;

// The photos of a site, as their paths below every picture folder of it.
const std::vector<std::string> Pictures = { "a.jpg", "b.jpg", "sub/c.png", "d.jpg", "e.jpg" };

class SitePictureSetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeDir("pics/sub");
        test::writeTestImage(tree.path("pics/a.jpg"), 1000, 500);
        // Stored lying on its side: its upright size decides which picture is largest.
        test::writeTestImage(tree.path("pics/b.jpg"), 1001, 499, 6);
        test::writeTestImage(tree.path("pics/sub/c.png"), 997, 601, 1, true);
        test::writeTestImage(tree.path("pics/d.jpg"), 60, 30);
        // Large and odd: shrink-on-load rounds each size's edges its own way.
        test::writeTestImage(tree.path("pics/e.jpg"), 3999, 2777);
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Thumbnails.Size = 100;
        options.Thumbnails.LargeSize = 900;
        options.Web.SiteFolder = tree.path("site");
        options.Web.Viewer = true;
        options.Web.HighDensity = true;
    }

    // How many images a site run decodes.
    std::uint64_t decodesOfRun(const GalleryCallbacks& callbacks = {})
    {
        const std::uint64_t before = ImagingModule::decodeCount();
        createGallery(options, callbacks);
        return ImagingModule::decodeCount() - before;
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_F(SitePictureSetsTest, ARunDecodesEachPhotoOnceForAllItsSizes)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    GalleryCallbacks callbacks;
    callbacks.ThumbnailMade = [&](std::int64_t done, std::int64_t total) { progress.emplace_back(done, total); };
    EXPECT_EQ(decodesOfRun(callbacks), Pictures.size());
    for (const char* folder : { "thumbs", "thumbs2x", "large", "medium" })
        for (const std::string& picture : Pictures)
            EXPECT_TRUE(fs::is_regular_file(tree.path("site/" + std::string(folder) + "/" + picture)))
                << folder << "/" << picture;
    // The progress counts photos, not pictures.
    ASSERT_FALSE(progress.empty());
    const auto photos = static_cast<std::int64_t>(Pictures.size());
    for (const auto& [done, total] : progress)
        EXPECT_EQ(total, photos);
    EXPECT_EQ(progress.back().first, photos);
}

TEST_F(SitePictureSetsTest, ARunWithNothingChangedDecodesNothing)
{
    decodesOfRun();
    EXPECT_EQ(decodesOfRun(), 0u);
}

TEST_F(SitePictureSetsTest, AMissingSizeDecodesOnlyItsPhotoAndWritesOnlyThatSize)
{
    decodesOfRun();
    const auto large = fs::last_write_time(tree.path("site/large/a.jpg"));
    fs::remove(tree.path("site/medium/a.jpg"));
    EXPECT_EQ(decodesOfRun(), 1u);
    EXPECT_EQ(pictureSize(tree.path("site/medium/a.jpg")), std::pair(800, 400));
    EXPECT_EQ(fs::last_write_time(tree.path("site/large/a.jpg")), large);
}

// How far apart two pictures of one size are: the mean of their pixels' absolute differences,
// 0 to 255; 255 when either cannot be read.
double meanDifference(const std::string& one, const std::string& other)
{
    VipsImage* a = vips_image_new_from_file(one.c_str(), nullptr);
    VipsImage* b = vips_image_new_from_file(other.c_str(), nullptr);
    VipsImage* difference = nullptr;
    VipsImage* absolute = nullptr;
    double mean = 255;
    if (a && b && vips_subtract(a, b, &difference, nullptr) == 0 && vips_abs(difference, &absolute, nullptr) == 0
        && vips_avg(absolute, &mean, nullptr) != 0)
        mean = 255;
    for (VipsImage* image : { a, b, difference, absolute })
        if (image)
            g_object_unref(image);
    return mean;
}

// Each size from the one decode has the size that a batch of that size alone makes, and
// (shrunk in steps from the larger sizes rather than in one from the decode) its picture.
struct SizeCase {
    const char* Folder;
    ThumbnailSpec Spec;
};

class SitePictureSizeTest : public SitePictureSetsTest, public testing::WithParamInterface<SizeCase> { };

TEST_P(SitePictureSizeTest, IsTheSizeItsOwnBatchMakes)
{
    decodesOfRun();
    std::vector<ThumbnailJob> jobs;
    for (const std::string& picture : Pictures)
        jobs.push_back(ThumbnailJob { tree.path("pics/" + picture), picture });
    const ThumbnailBatchResult alone = test::makeThumbnailsIn(tree.path("alone"), jobs, GetParam().Spec);
    ASSERT_TRUE(alone.Unreadable.empty());
    for (const std::string& picture : Pictures) {
        const std::string inSite = tree.path("site/" + std::string(GetParam().Folder) + "/" + picture);
        EXPECT_EQ(pictureSize(inSite), pictureSize(tree.path("alone/" + picture))) << picture;
        // Black and white halves: a picture turned, mirrored or shifted differs by half its
        // range; the steps only soften the edge between them a little differently.
        EXPECT_LT(meanDifference(inSite, tree.path("alone/" + picture)), 4.0) << picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SitePictureSizeTest,
    testing::Values(SizeCase { "thumbs", ThumbnailSpec { 100, 100, 85 } },
        SizeCase { "thumbs2x", ThumbnailSpec { 200, 200, 85 } }, SizeCase { "large", ThumbnailSpec { 900, 900, 85 } },
        SizeCase { "medium", ThumbnailSpec { 800, 800, 85 } }),
    [](const testing::TestParamInfo<SizeCase>& size) { return std::string(size.param.Folder); });

// A batch over several folders, cancelled after its first photo, lists in each folder's index
// what it made there, so that the next batch keeps those pictures.
TEST(ThumbnailSetBatchTest, ACancelledBatchKeepsWhatItMadeInEveryFolder)
{
    ScratchDir dir;
    dir.makeDir("pics");
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < 8; ++k) {
        const std::string name = "p" + std::to_string(k) + ".jpg";
        test::writeTestImage(dir.path("pics/" + name), 120, 80);
        jobs.push_back(ThumbnailJob { dir.path("pics/" + name), name });
    }
    const FolderHandle small = FolderHandle::open(dir.path("small"), true);
    const FolderHandle big = FolderHandle::open(dir.path("big"), true);
    const std::vector<ThumbnailTarget> targets = { ThumbnailTarget { &small, ThumbnailSpec { 30, 30, 85 } },
        ThumbnailTarget { &big, ThumbnailSpec { 90, 90, 85 } } };
    ThumbnailBatchHooks hooks;
    std::size_t progressed = 0;
    hooks.Progress = [&](std::size_t, std::size_t) { ++progressed; };
    hooks.Cancelled = [&] { return progressed > 0; };
    EXPECT_THROW(makeThumbnailSets(targets, jobs, hooks), CancelledError);

    std::size_t left = 0;
    std::size_t incomplete = 0; // photos one of whose pictures is missing
    const ThumbnailIndex smallIndex = ThumbnailIndex::load(small);
    const ThumbnailIndex bigIndex = ThumbnailIndex::load(big);
    for (const ThumbnailJob& job : jobs) {
        const bool inSmall = fs::exists(dir.path("small/" + job.RelativePath));
        const bool inBig = fs::exists(dir.path("big/" + job.RelativePath));
        EXPECT_TRUE(!inSmall || smallIndex.lists(job.RelativePath)) << job.RelativePath;
        EXPECT_TRUE(!inBig || bigIndex.lists(job.RelativePath)) << job.RelativePath;
        left += std::size_t { inSmall } + std::size_t { inBig };
        incomplete += !(inSmall && inBig);
    }
    EXPECT_GT(left, 0u);

    const ThumbnailSetResult next = makeThumbnailSets(targets, jobs);
    EXPECT_EQ(next.Targets[0].Made + next.Targets[1].Made, 2 * jobs.size() - left);
    EXPECT_EQ(next.Decoded, incomplete);
    EXPECT_EQ(next.Targets[0].Sizes[0], (ThumbnailSize { 30, 20 }));
    EXPECT_EQ(next.Targets[1].Sizes[0], (ThumbnailSize { 90, 60 }));
    EXPECT_EQ(makeThumbnailSets(targets, jobs).Decoded, 0u);
}

} // namespace
} // namespace lumigal
