// SPDX-License-Identifier: MIT
// The journal of a thumbnail index, which every worker of a batch adds to at once, for the
// thread sanitizer too.
#include "ScratchDir.h"
#include "common/FolderHandle.h"
#include "thumbnails/ThumbnailIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;

// Many workers list their thumbnails at once: each record stays whole, the later of a path counts.
TEST(ThumbnailJournalTest, RecordsFromManyThreadsStayWhole)
{
    ScratchDir dir;
    const FolderHandle folder = FolderHandle::open(dir.makeDir("thumbs"), false);
    constexpr int Threads = 16;
    constexpr int Each = 300;
    {
        const ThumbnailIndex before = ThumbnailIndex::load(folder);
        ThumbnailJournal journal(folder, before);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&journal, t] {
                for (int k = 0; k < Each; ++k) {
                    const std::string path = std::to_string(t) + "/" + std::to_string(k) + ".jpg";
                    journal.noteMaking(path);
                    journal.noteMade(path, ThumbnailIndex::Entry { "60x60q85", { t + 1, k + 1 } });
                }
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    const ThumbnailIndex index = ThumbnailIndex::load(folder);
    EXPECT_TRUE(index.changed()) << "the records added are folded into the file by the next save";
    for (int t = 0; t < Threads; ++t)
        for (int k = 0; k < Each; ++k) {
            const ThumbnailIndex::Entry* entry = index.find(std::to_string(t) + "/" + std::to_string(k) + ".jpg");
            ASSERT_NE(entry, nullptr) << t << " " << k;
            EXPECT_EQ(entry->Size, (ThumbnailSize { t + 1, k + 1 }));
        }
}

} // namespace
} // namespace lumigal
