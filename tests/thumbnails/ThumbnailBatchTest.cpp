// SPDX-License-Identifier: MIT
// A batch keeps the thumbnails that are up to date and remakes the others.
#include "thumbnails/ThumbnailBatch.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "ThumbnailBatchRun.h"
#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "thumbnails/ThumbnailIndex.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Runs whole batches over real image files in a scratch folder and checks the counts, sizes, file
// times and index they leave behind. The fixture prepares two readable 120x80 images and one file
// that is no image. Tests call the batch repeatedly on the same thumbnail folder, so each later
// run meets the files and index of the one before.
class ThumbnailBatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "a.jpg", "sub/b.png" }) {
            dir.makeDir("pics/sub");
            test::writeTestImage(dir.path(std::string("pics/") + name), 120, 80);
            jobs.push_back(ThumbnailJob { dir.path(std::string("pics/") + name), name });
        }
        // Text under an image name: the batch has to report this job as unreadable and still
        // finish the others.
        dir.writeFile("pics/bad.jpg", "no image");
        jobs.push_back(ThumbnailJob { dir.path("pics/bad.jpg"), "bad.jpg" });
    }

    // Runs without hooks and always into "thumbs", so a second call in one test checks what the
    // first call made.
    ThumbnailBatchResult run(const ThumbnailSpec& spec)
    {
        return test::makeThumbnailsIn(dir.path("thumbs"), jobs, spec);
    }

    fs::file_time_type timeOf(const std::string& relative) { return fs::last_write_time(dir.path(relative)); }

    ScratchDir dir;
    // The order matters: Sizes in a result follows it, with a.jpg at 0, sub/b.png at 1 and bad.jpg
    // at 2.
    std::vector<ThumbnailJob> jobs;
};

TEST_F(ThumbnailBatchTest, MakesEachThumbnailOnceAndNamesTheUnreadableImages)
{
    std::vector<std::size_t> progress;
    ThumbnailBatchHooks hooks;
    hooks.Progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        progress.push_back(done);
    };
    const ThumbnailBatchResult first
        = test::makeThumbnailsIn(dir.path("thumbs"), jobs, ThumbnailSpec { 60, 60, 85 }, hooks);
    EXPECT_EQ(first.Made, 2u);
    // 120x80 in a 60x60 box is halved by its wider side, giving 60x40.
    EXPECT_EQ(first.Sizes[0], (ThumbnailSize { 60, 40 }));
    EXPECT_EQ(first.Sizes[1], (ThumbnailSize { 60, 40 }));
    EXPECT_FALSE(first.Sizes[2]);
    EXPECT_EQ(first.Unreadable, std::vector<std::string> { dir.path("pics/bad.jpg") });
    // The unreadable image counts as done too, so progress reaches 3 although only two thumbnails
    // were made.
    EXPECT_EQ(progress.back(), 3u);

    const auto before = timeOf("thumbs/a.jpg");
    const ThumbnailBatchResult second = run(ThumbnailSpec { 60, 60, 85 });
    EXPECT_EQ(second.Made, 0u);
    EXPECT_EQ(second.Sizes, first.Sizes);
    // An unchanged write time shows that the file was left alone, not rewritten with the same
    // content.
    EXPECT_EQ(timeOf("thumbs/a.jpg"), before);
    EXPECT_EQ(dir.list("thumbs"), (std::vector<std::string> { ".lumigal-thumbnails", "a.jpg", "sub" }));
}

TEST_F(ThumbnailBatchTest, RemakesAThumbnailWhenItsImageOrTheSettingsChange)
{
    run(ThumbnailSpec { 60, 60, 85 });
    const auto before = timeOf("thumbs/sub/b.png");

    // A changed image: newer than its thumbnail.
    test::writeTestImage(dir.path("pics/a.jpg"), 80, 120);
    // The time is set by hand because the test runs too fast to rely on the clock; five seconds
    // past a thumbnail of the same run is clearly newer.
    fs::last_write_time(dir.path("pics/a.jpg"), before + std::chrono::seconds(5));
    const ThumbnailBatchResult changedImage = run(ThumbnailSpec { 60, 60, 85 });
    EXPECT_EQ(changedImage.Made, 1u);
    // The new image is upright, so its height now meets the box: 80x120 becomes 40x60.
    EXPECT_EQ(changedImage.Sizes[0], (ThumbnailSize { 40, 60 }));
    EXPECT_EQ(timeOf("thumbs/sub/b.png"), before);

    const ThumbnailBatchResult changedSize = run(ThumbnailSpec { 30, 30, 85 });
    EXPECT_EQ(changedSize.Made, 2u);
    EXPECT_EQ(changedSize.Sizes[1], (ThumbnailSize { 30, 20 }));

    // The box stays 30x30, so only the quality can cause both to be remade.
    EXPECT_EQ(run(ThumbnailSpec { 30, 30, 50 }).Made, 2u); // another quality
}

TEST_F(ThumbnailBatchTest, NeverReplacesAProtectedFile)
{
    dir.writeFile("thumbs/a.jpg", "an image of someone's");
    ThumbnailBatchHooks hooks;
    const auto inode = fs::status(dir.path("thumbs/a.jpg")).type() == fs::file_type::regular;
    ASSERT_TRUE(inode);
    // Protects every file, whatever two numbers the batch passes in.
    hooks.IsProtected = [](std::uint64_t, std::uint64_t) { return true; };
    EXPECT_THROW(test::makeThumbnailsIn(dir.path("thumbs"), jobs, ThumbnailSpec {}, hooks), Error);
    EXPECT_EQ(dir.read("thumbs/a.jpg"), "an image of someone's");
}

// A cancelled batch lists what it made in the index, so that the next batch keeps those
// thumbnails instead of refusing them as files in its way.
TEST_F(ThumbnailBatchTest, ACancelledBatchKeepsWhatItMadeForTheNextOne)
{
    for (int k = 0; k < 6; ++k) {
        const std::string name = "more" + std::to_string(k) + ".jpg";
        test::writeTestImage(dir.path("pics/" + name), 120, 80);
        jobs.push_back(ThumbnailJob { dir.path("pics/" + name), name });
    }
    ThumbnailBatchHooks hooks;
    std::size_t done = 0;
    hooks.Progress = [&](std::size_t now, std::size_t) { done = now; };
    // Once two images are done, one of which at least has its thumbnail (one cannot be read);
    // those under way then end unfinished.
    hooks.Cancelled = [&] { return done >= 2; };
    // Nine jobs are queued here, eight of them readable.
    EXPECT_THROW(test::makeThumbnailsIn(dir.path("thumbs"), jobs, ThumbnailSpec { 60, 60, 85 }, hooks), CancelledError);

    const ThumbnailIndex index = ThumbnailIndex::load(FolderHandle::open(dir.path("thumbs"), false));
    std::size_t left = 0;
    for (const ThumbnailJob& job : jobs)
        if (std::filesystem::exists(dir.path("thumbs/" + job.RelativePath))) {
            ++left;
            EXPECT_TRUE(index.lists(job.RelativePath)) << job.RelativePath;
        }
    // Without this, a batch that left no thumbnails would pass the loop above unchecked.
    EXPECT_GT(left, 0u);

    const ThumbnailBatchResult next = run(ThumbnailSpec { 60, 60, 85 });
    // One is taken off for bad.jpg: with 2 thumbnails left of 9 jobs, the next batch makes 6.
    EXPECT_EQ(next.Made, jobs.size() - 1 - left);
    EXPECT_EQ(next.Unreadable, std::vector<std::string> { dir.path("pics/bad.jpg") });
}

} // namespace
} // namespace lumigal
