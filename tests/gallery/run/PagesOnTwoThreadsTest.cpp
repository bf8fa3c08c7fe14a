// SPDX-License-Identifier: MIT
// A run that cannot be cancelled writes the later half of its pages on a thread of its own; its
// pages are byte for byte those of a run that writes them in order, wherever a page break falls.
#include "ScratchDir.h"

#include "gallery/run/CreateGallery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

struct TwoThreadsCase {
    const char* Name;
    std::int32_t Style;
    std::int32_t Column;
    // Images per page. It must be above zero, since the test divides by it to get the expected
    // number of pages.
    std::int32_t Amount;
    std::int32_t Sort;
    bool HideImageSize;
    int Jpg; // the images of each format, a group of the page each
    int Gif;
    int Png;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failures
    // instead of the struct's raw bytes.
    friend void PrintTo(const TwoThreadsCase& row, std::ostream* out) { *out << row.Name; }
};

class PagesOnTwoThreads : public testing::TestWithParam<TwoThreadsCase> {
protected:
    // What one run reported and left on disk. Bytes runs parallel to Result: entry k holds the
    // content of page k.
    struct Written {
        std::vector<std::string> Reported;
        std::vector<std::string> Result;
        std::vector<std::string> Bytes;
        // Starts below zero, so a first count of 0 still passes as rising, and a run that reports
        // no progress cannot match the total.
        std::int64_t LastProgress = -1;
        bool ProgressRises = true;
    };

    void SetUp() override
    {
        const TwoThreadsCase& row = GetParam();
        // Older first in the order of their names, so that newest first reverses the walk's order.
        std::int64_t time = 1'600'000'000;
        // The clock is captured by reference and runs on across the three calls: with 3, 2 and 2
        // images, the jpg files get seconds 0 to 2 after the start, the gif files 3 and 4, the png
        // files 5 and 6.
        const auto make = [&](const char* extension, int count) {
            for (int i = 0; i < count; ++i) {
                const std::string path
                    = tree.makeFile("pics/" + std::string(extension) + "_" + std::to_string(i) + "." + extension,
                        1000 + static_cast<std::uint64_t>(i));
                const timespec times[2] = { { time, 0 }, { time, 0 } };
                // A failure here leaves only this lambda, but as a fatal failure during SetUp it
                // also keeps the test body from running.
                ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                ++time;
            }
        };
        make("jpg", row.Jpg);
        make("gif", row.Gif);
        make("png", row.Png);
        options.LastDir = tree.path("pics");
        options.Style = row.Style;
        options.Column = row.Column;
        options.UseAmount = true;
        options.Amount = row.Amount;
        options.Web.Sort = row.Sort;
        options.HideImageSize = row.HideImageSize;
    }

    Written write(bool cancellable)
    {
        // Both runs write into the same folder. A page left from the first would otherwise be read
        // as the second's and hide that it was not written.
        for (const std::string& name : tree.list("pics"))
            if (name.ends_with(".html"))
                std::filesystem::remove(tree.path("pics/" + name));
        Written written;
        GalleryCallbacks callbacks;
        callbacks.PageWritten = [&](const std::string& page) { written.Reported.push_back(page); };
        callbacks.ImageWritten = [&](std::int64_t count, std::int64_t) {
            // One drop keeps this false for the rest of the run; equal counts pass.
            written.ProgressRises = written.ProgressRises && count >= written.LastProgress;
            written.LastProgress = count;
        };
        // The answer never stops the run. That the callback is set at all is what makes the run
        // cancellable and keeps its pages in order on one thread.
        if (cancellable)
            callbacks.Cancelled = [] { return false; };
        written.Result = createGallery(options, callbacks).Pages;
        for (const std::string& page : written.Result)
            written.Bytes.push_back(tree.read("pics/" + page));
        return written;
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_P(PagesOnTwoThreads, WritesThePagesOfARunInOrder)
{
    const Written inOrder = write(true);
    const Written split = write(false);
    const int total = GetParam().Jpg + GetParam().Gif + GetParam().Png;
    // Rounds up: 13 images at 4 a page give (13 + 3) / 4 = 4 pages, the last with one image.
    ASSERT_EQ(inOrder.Result.size(), static_cast<std::size_t>((total + GetParam().Amount - 1) / GetParam().Amount));
    EXPECT_EQ(split.Result, inOrder.Result);
    // Pages must be reported in page order, even if the later half is finished first.
    EXPECT_EQ(split.Reported, split.Result);
    // Fatal, because the loop below indexes both lists by the same k.
    ASSERT_EQ(split.Bytes.size(), inOrder.Bytes.size());
    for (std::size_t k = 0; k < split.Bytes.size(); ++k)
        EXPECT_EQ(split.Bytes[k], inOrder.Bytes[k]) << split.Result[k];
    EXPECT_TRUE(split.ProgressRises);
    EXPECT_EQ(split.LastProgress, total);
    EXPECT_EQ(inOrder.LastProgress, total);
}

// The rows range from 2 to 7 pages, so each has a later half to split off. Names become part of
// the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PagesOnTwoThreads,
    testing::Values(TwoThreadsCase { "ClassicOneColumnAPagePerImage", ClassicStyle, 1, 1, SortByName, false, 3, 2, 2 },
        TwoThreadsCase {
            "ClassicColumnsAGroupEndsWhereTheLaterHalfBegins", ClassicStyle, 3, 3, SortByName, false, 3, 3, 2 },
        TwoThreadsCase { "ClassicColumnsGroupsCrossThePageBreaks", ClassicStyle, 3, 4, SortByName, false, 5, 2, 6 },
        TwoThreadsCase { "ClassicAFormatWithoutImagesAtTheBreak", ClassicStyle, 2, 4, SortByName, false, 4, 0, 4 },
        TwoThreadsCase { "ClassicSizesHiddenTheLastPageHoldsOneImage", ClassicStyle, 4, 3, SortByName, true, 4, 3, 3 },
        TwoThreadsCase { "ClassicNewestFirstInOneGroup", ClassicStyle, 3, 2, SortNewestFirst, false, 3, 2, 2 },
        TwoThreadsCase { "ClassicOldestFirstAsFound", ClassicStyle, 3, 2, SortByDate, false, 3, 2, 2 },
        TwoThreadsCase { "ModernGroupsCrossThePageBreaks", ModernStyle, 4, 5, SortByName, false, 6, 5, 4 },
        TwoThreadsCase { "ModernNewestFirstTwoPages", ModernStyle, 2, 3, SortNewestFirst, false, 2, 2, 1 }),
    [](const testing::TestParamInfo<TwoThreadsCase>& row) { return std::string(row.param.Name); });

} // namespace
