// SPDX-License-Identifier: MIT
// Every place of the core that starts threads does its whole work, the same work, when the
// system gives it none or only one: a thread that cannot be started never ends the run.
#include "ScratchDir.h"
#include "ThumbnailBatchRun.h"
#include "common/FolderHandle.h"
#include "common/WorkerThreads.h"
#include "gallery/run/CreateGallery.h"
#include "search/FileSearch.h"
#include "thumbnails/ThumbnailBatch.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// What a place made, as text that two runs can be compared by.
using Place = std::function<std::string(const ScratchDir& dir)>;

// The pages and warnings of a run, its scratch folder's path left out.
std::string pagesOf(const ScratchDir& dir, const GalleryResult& result)
{
    std::string made;
    for (const std::string& page : result.Pages)
        made += page + "\n" + dir.read("pics/" + page) + "\n";
    for (const std::string& warning : result.CaptionWarnings)
        made += warning + "\n";
    for (std::size_t at = made.find(dir.root()); at != std::string::npos; at = made.find(dir.root(), at))
        made.replace(at, dir.root().size(), "ROOT");
    return made;
}

// Photos the stand-in imaging module reads (a text of their size) and the metadata module
// finds nothing in, each of its own size.
void writePhotos(const ScratchDir& dir, int count, const std::string& folder = "pics")
{
    for (int k = 0; k < count; ++k)
        dir.writeFile(
            folder + "/p" + std::to_string(k) + ".jpg", std::to_string(300 + k) + " " + std::to_string(200 + k));
}

std::string thumbnailWorkers(const ScratchDir& dir)
{
    writePhotos(dir, 8);
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < 8; ++k)
        jobs.push_back(
            ThumbnailJob { dir.path("pics/p" + std::to_string(k) + ".jpg"), "p" + std::to_string(k) + ".jpg" });
    const FolderHandle small = FolderHandle::open(dir.path("out/small"), true);
    const FolderHandle big = FolderHandle::open(dir.path("out/big"), true);
    ThumbnailBatchHooks hooks;
    hooks.Workers = 4;
    std::size_t lastDone = 0;
    hooks.Progress = [&](std::size_t done, std::size_t) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
    };
    const ThumbnailSetResult result = makeThumbnailSets({ ThumbnailTarget { &small, ThumbnailSpec { 40, 40, 85 } },
                                                            ThumbnailTarget { &big, ThumbnailSpec { 90, 90, 85 } } },
        jobs, hooks);
    std::string made = "decoded " + std::to_string(result.Decoded) + ", progress " + std::to_string(lastDone) + "\n";
    for (const char* folder : { "out/small/", "out/big/" })
        for (const std::string& name : dir.list(folder))
            made += folder + name + ": " + dir.read(folder + name);
    return made;
}

std::string directoryWalk(const ScratchDir& dir)
{
    for (const char* folder : { "a", "b", "c", "d", "e" })
        writePhotos(dir, 2, std::string("pics/") + folder + "/deeper");
    FileSearch find;
    find.setWalkThreads(4);
    find.setRecursive(true);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(dir.path("pics"));
    find.search();
    std::string found;
    for (std::size_t i = 0; i < find.foundCount(); ++i)
        find.appendRelativePath(i, found += "\n");
    return found;
}

// A run that cannot be cancelled writes the later half of its pages beside the first.
std::string pageWriters(const ScratchDir& dir)
{
    writePhotos(dir, 9);
    GalleryOptions options;
    options.LastDir = dir.path("pics");
    options.UseAmount = true;
    options.Amount = 2;
    return pagesOf(dir, createGallery(options));
}

GalleryOptions withCaptions(const ScratchDir& dir)
{
    GalleryOptions options;
    options.LastDir = dir.path("pics");
    options.Style = ModernStyle;
    options.Web.Captions = true;
    return options;
}

// Photos new to the metadata cache are read on several threads.
std::string metadataReaders(const ScratchDir& dir)
{
    writePhotos(dir, 6);
    return pagesOf(dir, createGallery(withCaptions(dir)));
}

// A run whose photos are all in the metadata cache loads it while the folders are walked.
void fillMetadataCache(const ScratchDir& dir)
{
    writePhotos(dir, 6);
    createGallery(withCaptions(dir));
}

std::string metadataCacheLoader(const ScratchDir& dir)
{
    return pagesOf(dir, createGallery(withCaptions(dir)));
}

struct PlaceCase {
    const char* Name;
    void (*Prepare)(const ScratchDir& dir); ///< may be null; with every thread to be had
    std::string (*Run)(const ScratchDir& dir);
    int Granted; ///< how many starts the system grants before it refuses every other
    bool NeedsTwoCores; ///< the place starts its thread only with a second core to run it
    friend void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.Name; }
};

// A place that starts several threads is also given only its first (a batch's second worker
// that cannot start once the first runs used to end the program).
const PlaceCase Places[] = {
    { "ThumbnailWorkersNone", nullptr, thumbnailWorkers, 0, false },
    { "ThumbnailWorkersOnlyTheFirst", nullptr, thumbnailWorkers, 1, false },
    { "DirectoryWalkNone", nullptr, directoryWalk, 0, false },
    { "DirectoryWalkOnlyTheFirst", nullptr, directoryWalk, 1, false },
    { "PageWritersNone", nullptr, pageWriters, 0, true },
    { "MetadataReadersNone", nullptr, metadataReaders, 0, false },
    { "MetadataReadersOnlyTheFirst", nullptr, metadataReaders, 1, false },
    { "MetadataCacheLoaderNone", fillMetadataCache, metadataCacheLoader, 0, false },
};

std::atomic<int> startsAsked = 0;
std::atomic<int> startsGranted = 0;

bool grantSome()
{
    return startsAsked++ < startsGranted;
}

class ThreadStartTest : public testing::TestWithParam<PlaceCase> {
protected:
    void TearDown() override { threads::setStartHook(nullptr); }
};

TEST_P(ThreadStartTest, APlaceGivenFewerThreadsDoesTheSameWork)
{
    const PlaceCase& place = GetParam();
    if (place.NeedsTwoCores && usableCores() < 2)
        GTEST_SKIP() << "one core: the place starts no thread";
    const ScratchDir withThreads;
    const ScratchDir without;
    for (const ScratchDir* dir : { &withThreads, &without })
        if (place.Prepare)
            place.Prepare(*dir);
    const std::string expected = place.Run(withThreads);
    ASSERT_FALSE(expected.empty());

    startsAsked = 0;
    startsGranted = place.Granted;
    threads::setStartHook(grantSome);
    std::string made;
    ASSERT_NO_THROW(made = place.Run(without));
    threads::setStartHook(nullptr);
    EXPECT_GT(startsAsked, place.Granted) << "the place never met a start that failed";
    EXPECT_EQ(made, expected);
}

INSTANTIATE_TEST_SUITE_P(Places, ThreadStartTest, testing::ValuesIn(Places),
    [](const testing::TestParamInfo<PlaceCase>& paramInfo) { return std::string(paramInfo.param.Name); });

bool grantAll()
{
    ++startsAsked;
    return true;
}

// A process that may run on one processor makes one picture at a time, and one more waits:
// not one picture for each processor of the machine, each with its decode in memory.
TEST(ThumbnailWorkersTest, AreOneMoreThanTheProcessorsTheProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    startsAsked = 0;
    threads::setStartHook(grantAll);
    const ScratchDir dir;
    writePhotos(dir, 8);
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < 8; ++k)
        jobs.push_back(
            ThumbnailJob { dir.path("pics/p" + std::to_string(k) + ".jpg"), "p" + std::to_string(k) + ".jpg" });
    const ThumbnailBatchResult result = test::makeThumbnailsIn(dir.path("out"), jobs, ThumbnailSpec { 40, 40, 85 });
    threads::setStartHook(nullptr);
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(result.Made, 8u);
    EXPECT_EQ(startsAsked, 2 * 2) << "two passes of two workers each";
}

} // namespace
} // namespace lumigal
