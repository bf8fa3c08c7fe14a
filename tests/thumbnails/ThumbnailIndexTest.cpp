// SPDX-License-Identifier: MIT
// The thumbnail index is read with care (a regular file of sane size, never through a link,
// never waiting), trusted only field by field, and keeps only the thumbnails still there.
#include "thumbnails/ThumbnailIndex.h"
#include "ScratchDir.h"
#include "TestImages.h"
#include "ThumbnailBatchRun.h"
#include "thumbnails/ThumbnailBatch.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

const ThumbnailSpec Spec { 60, 60, 85 };

class ThumbnailIndexFixture : public testing::Test {
protected:
    void SetUp() override
    {
        dir.makeDir("pics/sub");
        for (const char* name : { "a.jpg", "sub/b.png" }) {
            test::writeTestImage(dir.path(std::string("pics/") + name), 120, 80);
            jobs.push_back(ThumbnailJob { dir.path(std::string("pics/") + name), name });
        }
    }

    ThumbnailBatchResult run() { return test::makeThumbnailsIn(dir.path("thumbs"), jobs, Spec); }
    // The index file's records, a line each, and the same written back in the file's format.
    std::string index() const
    {
        std::string text = dir.read("thumbs/.lumigal-thumbnails");
        EXPECT_TRUE(text.starts_with(Header)) << text;
        text.erase(0, Header.size());
        std::ranges::replace(text, '\0', '\n');
        return text;
    }
    void writeIndex(std::string lines) const
    {
        std::ranges::replace(lines, '\n', '\0');
        dir.writeFile("thumbs/.lumigal-thumbnails", std::string(Header) + lines);
    }

    static constexpr std::string_view Header = "lumigal thumbnails 2\n";

    ScratchDir dir;
    std::vector<ThumbnailJob> jobs;
};

// Something other than a regular file of sane size at the index's name: the batch stops with a
// message naming it before anything is written, without waiting and without reading it.
struct GuardCase {
    const char* Name;
    std::function<bool(ScratchDir&)> Arrange; ///< false: cannot be made here
    const char* Reason;
};

class ThumbnailIndexGuardTest : public ThumbnailIndexFixture, public testing::WithParamInterface<GuardCase> { };

TEST_P(ThumbnailIndexGuardTest, RefusesItBeforeWritingAnything)
{
    dir.makeDir("thumbs");
    if (!GetParam().Arrange(dir))
        GTEST_SKIP() << "cannot make it here";
    // In a child process with a watchdog: the fault this guards against is a run that hangs.
    const auto child = [&] {
        alarm(30);
        try {
            run();
            std::cerr << "the batch went on\n";
            return 1;
        } catch (const IoError& error) {
            const std::string message = error.what();
            if (message.find(dir.path("thumbs/.lumigal-thumbnails") + "\"") == std::string::npos
                || message.find(GetParam().Reason) == std::string::npos) {
                std::cerr << message << '\n';
                return 2;
            }
        }
        return fs::exists(dir.path("thumbs/a.jpg")) ? 3 : 0;
    };
    EXPECT_EXIT(std::_Exit(child()), testing::ExitedWithCode(0), "");
}

const GuardCase GuardCases[] = {
    { "AFifo", [](ScratchDir& dir) { return mkfifo(dir.path("thumbs/.lumigal-thumbnails").c_str(), 0644) == 0; },
        "it is not a regular file" },
    { "ALinkToADevice",
        [](ScratchDir& dir) {
            dir.makeSymlink("/dev/zero", "thumbs/.lumigal-thumbnails");
            return true;
        },
        "it is a symbolic link" },
    { "ALinkToAFile",
        [](ScratchDir& dir) {
            dir.writeFile("elsewhere", "60x60q85\t60\t40\ta.jpg\n");
            dir.makeSymlink(dir.path("elsewhere"), "thumbs/.lumigal-thumbnails");
            return true;
        },
        "it is a symbolic link" },
    { "AFolder",
        [](ScratchDir& dir) {
            dir.makeDir("thumbs/.lumigal-thumbnails");
            return true;
        },
        "it is a folder" },
    { "AFileTooLarge",
        [](ScratchDir& dir) {
            // Sparse: the size is there without the bytes.
            const std::string path = dir.writeFile("thumbs/.lumigal-thumbnails", "");
            return truncate(path.c_str(), static_cast<off_t>(ThumbnailIndex::MaxFileSize + 1)) == 0;
        },
        "it is larger than 256 MiB" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailIndexGuardTest, testing::ValuesIn(GuardCases),
    [](const testing::TestParamInfo<GuardCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// An entry changed by hand is not trusted: its thumbnail is made again at its true size, and
// is not refused as a stranger's file.
struct EntryCase {
    const char* Name;
    const char* Line; ///< the entry of a.jpg, replaced
};

class ThumbnailIndexEntryTest : public ThumbnailIndexFixture, public testing::WithParamInterface<EntryCase> { };

TEST_P(ThumbnailIndexEntryTest, MakesTheThumbnailAgain)
{
    run();
    const std::string good = "60x60q85\t60\t40\ta.jpg\n";
    std::string text = index();
    ASSERT_EQ(text.find(good), 0u) << text;
    text.replace(0, good.size(), std::string(GetParam().Line) + "\n");
    writeIndex(text);

    const ThumbnailBatchResult again = run();
    EXPECT_EQ(again.Made, 1u);
    EXPECT_EQ(again.Sizes[0], (ThumbnailSize { 60, 40 }));
    EXPECT_EQ(index().find(good), 0u) << index();
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailIndexEntryTest,
    testing::Values(EntryCase { "AHugeWidth", "60x60q85\t2147483647\t40\ta.jpg" },
        EntryCase { "AWidthBeyondTheBox", "60x60q85\t61\t40\ta.jpg" },
        EntryCase { "AHeightBeyondAnyImage", "60x60q85\t60\t65536\ta.jpg" },
        EntryCase { "ANegativeHeight", "60x60q85\t60\t-40\ta.jpg" },
        EntryCase { "AMisshapenKey", "60x60q85<\t60\t40\ta.jpg" }, EntryCase { "NoFieldsButThePath", "\t\t\ta.jpg" }),
    [](const testing::TestParamInfo<EntryCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(ThumbnailIndexFixture, KeepsOnlyTheThumbnailsThatAreThere)
{
    run();
    std::string text = index();
    for (int i = 0; i < 1000; ++i)
        text += "60x60q85\t60\t40\tgone/" + std::to_string(i) + ".jpg\n";
    text += "60x60q85\t60\t40\t../outside.jpg\n";
    text += "60x60q85\t60\t40\t/abs.jpg\n";
    text += "60x60q85\t60\t40\tsub/./b.png\n";
    text += "60x60q85\t60\t40\tother.jpg\n";
    dir.writeFile("thumbs/other.jpg", "a thumbnail of an image of another run");
    writeIndex(text);

    EXPECT_EQ(run().Made, 0u);
    EXPECT_EQ(index(),
        "60x60q85\t60\t40\ta.jpg\n"
        "60x60q85\t60\t40\tother.jpg\n"
        "60x60q85\t60\t40\tsub/b.png\n");
}

TEST_F(ThumbnailIndexFixture, ARunWithFewerImagesKeepsTheOthersThumbnails)
{
    run();
    const std::vector<ThumbnailJob> all = jobs;
    jobs.resize(1);
    EXPECT_EQ(run().Made, 0u);
    jobs = all;
    EXPECT_EQ(run().Made, 0u);
}

TEST_F(ThumbnailIndexFixture, AThumbnailFolderWithoutItsIndexIsNotTakenOver)
{
    run();
    fs::remove(dir.path("thumbs/.lumigal-thumbnails"));
    try {
        run();
        ADD_FAILURE() << "files not listed as made here were replaced";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(dir.path("thumbs/a.jpg") + "\" is in the way of a thumbnail"),
            std::string::npos)
            << error.what();
    }
}

TEST_F(ThumbnailIndexFixture, AnIndexOfTheEarlierFormatKeepsItsThumbnails)
{
    run();
    // A line per thumbnail, as the index was written before.
    const std::string earlier = index();
    dir.writeFile("thumbs/.lumigal-thumbnails", earlier);
    EXPECT_EQ(run().Made, 0u);
    EXPECT_EQ(dir.read("thumbs/.lumigal-thumbnails"), earlier) << "nothing changed, nothing written";
    test::writeTestImage(dir.path("pics/a.jpg"), 100, 80);
    EXPECT_EQ(run().Made, 1u);
    EXPECT_EQ(index(), "60x60q85\t60\t48\ta.jpg\n60x60q85\t60\t40\tsub/b.png\n");
}

TEST_F(ThumbnailIndexFixture, ANameWithALineBreakIsListedLikeAnyOther)
{
    test::writeTestImage(dir.path("pics/two\nlines.jpg"), 120, 80);
    jobs.push_back(ThumbnailJob { dir.path("pics/two\nlines.jpg"), "two\nlines.jpg" });
    EXPECT_EQ(run().Made, 3u);
    // The next run finds it made here, not in its way.
    EXPECT_EQ(run().Made, 0u);
    EXPECT_NE(index().find("60x60q85\t60\t40\ttwo\nlines.jpg\n"), std::string::npos) << index();
}

TEST(ThumbnailIndexShapeTest, AcceptsOnlyWhatTheProgramWrites)
{
    for (const char* key : { "200x200q85", "100x-q85", "-x50q1", "65535x65535q100" })
        EXPECT_TRUE(ThumbnailIndex::isSoundSpecKey(key)) << key;
    for (const char* key : { "", "200x200", "200x200q0", "200x200q101", "0x200q85", "65536x1q85", "020x200q85",
             "x200q85", "200x200q85 ", "200q85x200", "+1x1q1" })
        EXPECT_FALSE(ThumbnailIndex::isSoundSpecKey(key)) << key;
    for (const char* path : { "a.jpg", "sub/b.png", "a b/\tc.gif.png", ".hidden.jpg", "two\nlines.jpg" })
        EXPECT_TRUE(ThumbnailIndex::isSoundPath(path)) << path;
    for (const std::string& path : std::vector<std::string> { "", "/a.jpg", "../a.jpg", "sub/../a.jpg", "./a.jpg",
             "sub//a.jpg", "sub/", "sub/..", std::string("a\0b.jpg", 7) })
        EXPECT_FALSE(ThumbnailIndex::isSoundPath(path)) << path;
}

} // namespace
} // namespace lumigal
