// SPDX-License-Identifier: MIT
// A walk packs each file into a few bytes; what comes back out must be what went in.
#include "search/WalkResult.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace lumigal;

namespace {

struct PackedCase {
    const char* Name;
    std::int64_t Size;
    std::uint64_t Inode;
};

class WalkResultPacking : public testing::TestWithParam<PackedCase> { };

TEST_P(WalkResultPacking, GivesBackTheSizeAndInodeItWasGiven)
{
    WalkResult result;
    result.Dirs.push_back(WalkDir { 0, result.Names.add(""), 0, result.deviceIndex(7) });
    // A plain neighbour on each side, so that a size kept apart stays with its own file.
    result.addFile(result.Names.add("before.jpg"), 1, 10, 1);
    result.addFile(result.Names.add("photo.jpg"), 0x8001, GetParam().Size, GetParam().Inode);
    result.addFile(result.Names.add("after.jpg"), 2, 20, 2);
    EXPECT_EQ(result.sizeOf(1), GetParam().Size);
    EXPECT_EQ(result.Files[1].inode(), GetParam().Inode);
    EXPECT_EQ(result.Files[1].PatternMask, 0x8001);
    EXPECT_EQ(result.sizeOf(0), 10);
    EXPECT_EQ(result.sizeOf(2), 20);
    EXPECT_EQ(result.deviceOf(1), 7u);
    std::string path;
    result.appendFilePath(1, path);
    EXPECT_EQ(path, "photo.jpg");
}

constexpr std::int64_t Field = std::int64_t { 1 } << 48;

INSTANTIATE_TEST_SUITE_P(Cases, WalkResultPacking,
    testing::Values(PackedCase { "Empty", 0, 0 }, PackedCase { "NotLookedUp", -1, 12345 },
        PackedCase { "LargestThatFits", Field - 3, 0xFFFFFFFFull },
        PackedCase { "FirstKeptApart", Field - 2, std::uint64_t { 1 } << 32 },
        PackedCase { "ExactlyTheField", Field, 0xFFFFFFFFFFFFFFFFull },
        PackedCase { "Largest", std::numeric_limits<std::int64_t>::max(), 0x123456789ABCDEFull }),
    [](const testing::TestParamInfo<PackedCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
