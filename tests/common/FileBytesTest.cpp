// SPDX-License-Identifier: MIT
// A file's bytes read whole, mapped or copied, stay as they were read for as long as they are
// held, even when the file is replaced meanwhile.
#include "ScratchDir.h"

#include "common/FileBytes.h"
#include "common/FileDescriptor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Reads scratch files through both ways of FileBytes and checks that the bytes match what was
// written, outlive a replaced file and pass intact through a move. The parameterized tests write a
// file, hand its path, an expected size and the way under test to readWhole, and compare the
// result through view. The descriptor lives only inside readWhole, so every comparison runs on
// bytes that must no longer depend on it. An empty optional is how a refused read shows.
std::optional<FileBytes> readWhole(const std::string& path, std::size_t size, FileBytes::Way way)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(file);
    return FileBytes::read(file.get(), size, way);
}

// Borrows the bytes, so the result must not outlive the FileBytes or be used after it is moved
// from.
std::string_view view(const FileBytes& bytes)
{
    return std::string_view(bytes.data(), bytes.size());
}

class FileBytesWays : public testing::TestWithParam<FileBytes::Way> { };

TEST_P(FileBytesWays, GiveTheWholeFileOfAnySize)
{
    const ScratchDir scratch;
    // Sizes around a page, and none at all.
    for (const std::size_t size :
        { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 4095 }, std::size_t { 4097 }, std::size_t { 100000 } }) {
        std::string content(size, '\0');
        // 26 does not divide a page of 4096: byte 4096 is 'o' (4096 % 26 = 14) while byte 0 is
        // 'a', so a page repeated or misplaced would show.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 26);
        const std::string path = scratch.writeFile("file-" + std::to_string(size), content);
        const std::optional<FileBytes> bytes = readWhole(path, size, GetParam());
        ASSERT_TRUE(bytes) << size;
        EXPECT_EQ(view(*bytes), content) << size;
        // Only Copy promises something here; the other way may map or fall back, so mapped() is
        // not checked for it.
        if (GetParam() == FileBytes::Way::Copy) {
            EXPECT_FALSE(bytes->mapped());
        }
    }
}

TEST_P(FileBytesWays, StayAsReadWhenTheFileIsReplacedAndWhenMoved)
{
    const ScratchDir scratch;
    const std::string path = scratch.writeFile("cache", std::string(10000, 'o'));
    std::optional<FileBytes> bytes = readWhole(path, 10000, GetParam());
    ASSERT_TRUE(bytes);
    // As a cache is rewritten: a new file renamed over the old one.
    const std::string next = scratch.writeFile("cache.new", std::string(20000, 'n'));
    // The rename gives the path a new file, while the old one lives on as long as a mapping holds
    // it. Both length and letter differ, so a mix of the two cannot pass.
    ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
    EXPECT_EQ(view(*bytes), std::string(10000, 'o'));

    FileBytes moved = std::move(*bytes);
    EXPECT_EQ(view(moved), std::string(10000, 'o'));
    // The optional still holds a value, but one that was moved from and owns no bytes; that is why
    // it can be assigned to again below.
    EXPECT_EQ(bytes->data(), nullptr);
    *bytes = std::move(moved);
    EXPECT_EQ(view(*bytes), std::string(10000, 'o'));
}

TEST_P(FileBytesWays, GiveNothingForAFileShorterThanAsked)
{
    const ScratchDir scratch;
    const std::string path = scratch.writeFile("short", "abc");
    EXPECT_FALSE(readWhole(path, 10, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EitherWay, FileBytesWays, testing::Values(FileBytes::Way::MapWhereSafe, FileBytes::Way::Copy),
    [](const testing::TestParamInfo<FileBytes::Way>& way) {
        return way.param == FileBytes::Way::Copy ? std::string("Copied") : std::string("MappedWhereSafe");
    });

} // namespace
