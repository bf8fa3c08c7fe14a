// SPDX-License-Identifier: MIT
// A file of a folder opened below the folder's descriptor: a link is followed only while it
// stays inside, never at all where no link may be, and nothing that is not a regular file is
// ever read.
#include "common/RegularFile.h"
#include "ScratchDir.h"
#include "common/FolderHandle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;

struct OpenCase {
    const char* Name;
    std::function<void(const ScratchDir&)> Arrange; ///< below "pics", beside "secret"
    const char* Path; ///< below pics
    LinkRule Rule;
    const char* Bytes; ///< what is read; nullptr: nothing is opened
    bool Linked; ///< refused for a link
    int Error; ///< the system's error when neither read nor linked
};

class RegularFileBelowTest : public testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override
    {
        tree.writeFile("pics/sub/a.jpg", "photo a");
        tree.writeFile("secret/s.jpg", "private");
    }

    ScratchDir tree;
};

TEST_P(RegularFileBelowTest, ReadsOnlyWhatLiesInsideTheFolder)
{
    const OpenCase& c = GetParam();
    c.Arrange(tree);
    if (HasFatalFailure() || IsSkipped())
        return;
    // The folder named through a link of its own, as a user may name it: absolute links
    // inside count whether they name it that way or by its resolved path.
    tree.makeSymlink(tree.path("pics"), "alias");
    const FolderHandle folder = FolderHandle::open(tree.path("alias"), false);
    const RegularFile file(folder, c.Path, c.Rule);
    EXPECT_EQ(file.linked(), c.Linked) << file.problem();
    if (c.Bytes) {
        ASSERT_TRUE(file.isOpen()) << file.problem();
        std::string bytes(64, '\0');
        bytes.resize(static_cast<std::size_t>(::read(file.descriptor(), bytes.data(), bytes.size())));
        EXPECT_EQ(bytes, c.Bytes);
        EXPECT_EQ(file.size(), bytes.size());
    } else {
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(), c.Error) << file.problem();
        EXPECT_FALSE(file.problem().empty());
    }
    if (c.Rule == LinkRule::Inside) {
        // The look before a read refuses what the read refuses.
        const FoundStatus found = lookUpFound(folder, c.Path);
        EXPECT_EQ(found.Linked, c.Linked);
        if (c.Bytes) {
            EXPECT_TRUE(found.Known && S_ISREG(found.Status.st_mode));
        }
    }
}

const auto nothing = [](const ScratchDir&) {};

const OpenCase OpenCases[] = {
    { "AFileOfASubfolder", nothing, "sub/a.jpg", LinkRule::Inside, "photo a", false, 0 },
    { "ARelativeLinkInside", [](const ScratchDir& t) { t.makeSymlink("sub/a.jpg", "pics/l.jpg"); }, "l.jpg",
        LinkRule::Inside, "photo a", false, 0 },
    { "ALinkUpAndDownInside",
        [](const ScratchDir& t) {
            t.makeDir("pics/x/y");
            t.makeSymlink("../../sub/./a.jpg", "pics/x/y/l.jpg");
        },
        "x/y/l.jpg", LinkRule::Inside, "photo a", false, 0 },
    { "AnAbsoluteLinkByTheFolderGivenName",
        [](const ScratchDir& t) { t.makeSymlink(t.path("alias/sub/a.jpg"), "pics/l.jpg"); }, "l.jpg", LinkRule::Inside,
        "photo a", false, 0 },
    { "AnAbsoluteLinkByTheResolvedName",
        [](const ScratchDir& t) { t.makeSymlink(t.path("pics/sub/a.jpg"), "pics/l.jpg"); }, "l.jpg", LinkRule::Inside,
        "photo a", false, 0 },
    { "AChainOfLinksInside",
        [](const ScratchDir& t) {
            t.makeSymlink("sub/a.jpg", "pics/one.jpg");
            t.makeSymlink("../one.jpg", "pics/sub/two.jpg");
        },
        "sub/two.jpg", LinkRule::Inside, "photo a", false, 0 },
    { "AFolderLinkedInside", [](const ScratchDir& t) { t.makeSymlink("sub", "pics/door"); }, "door/a.jpg",
        LinkRule::Inside, "photo a", false, 0 },
    { "AnAbsoluteLinkOutside", [](const ScratchDir& t) { t.makeSymlink(t.path("secret/s.jpg"), "pics/l.jpg"); },
        "l.jpg", LinkRule::Inside, nullptr, true, 0 },
    { "ARelativeLinkOutside", [](const ScratchDir& t) { t.makeSymlink("../../secret/s.jpg", "pics/sub/l.jpg"); },
        "sub/l.jpg", LinkRule::Inside, nullptr, true, 0 },
    { "ALinkToTheSystem", [](const ScratchDir& t) { t.makeSymlink("/etc/passwd", "pics/l.jpg"); }, "l.jpg",
        LinkRule::Inside, nullptr, true, 0 },
    { "AFolderLinkedOutside", [](const ScratchDir& t) { t.makeSymlink(t.path("secret"), "pics/door"); }, "door/s.jpg",
        LinkRule::Inside, nullptr, true, 0 },
    { "ALinkThroughAFolderLinkedOutside",
        [](const ScratchDir& t) {
            t.makeSymlink(t.path("secret"), "pics/door");
            t.makeSymlink("door/s.jpg", "pics/l.jpg");
        },
        "l.jpg", LinkRule::Inside, nullptr, true, 0 },
    { "APathAboveTheFolder", nothing, "../secret/s.jpg", LinkRule::Inside, nullptr, true, 0 },
    { "ALoopOfLinks",
        [](const ScratchDir& t) {
            t.makeSymlink("two.jpg", "pics/one.jpg");
            t.makeSymlink("one.jpg", "pics/two.jpg");
        },
        "one.jpg", LinkRule::Inside, nullptr, false, ELOOP },
    { "ALinkInsideWhereNoneIsFollowed", [](const ScratchDir& t) { t.makeSymlink("sub/a.jpg", "pics/l.jpg"); }, "l.jpg",
        LinkRule::Never, nullptr, true, 0 },
    { "AFolderLinkWhereNoneIsFollowed", [](const ScratchDir& t) { t.makeSymlink("sub", "pics/door"); }, "door/a.jpg",
        LinkRule::Never, nullptr, true, 0 },
    { "AFileWhereNoneIsFollowed", nothing, "sub/a.jpg", LinkRule::Never, "photo a", false, 0 },
    { "AMissingFile", nothing, "sub/b.jpg", LinkRule::Inside, nullptr, false, ENOENT },
    { "AFileOnTheWay", nothing, "sub/a.jpg/b.jpg", LinkRule::Inside, nullptr, false, ENOTDIR },
    { "AFolder", nothing, "sub", LinkRule::Inside, nullptr, false, 0 },
    { "TheFolderItself", nothing, "", LinkRule::Inside, nullptr, false, EISDIR },
    { "AFifo", [](const ScratchDir& t) { ASSERT_EQ(::mkfifo(t.path("pics/f.jpg").c_str(), 0600), 0); }, "f.jpg",
        LinkRule::Inside, nullptr, false, 0 },
    { "ALinkToAFifoInside",
        [](const ScratchDir& t) {
            ASSERT_EQ(::mkfifo(t.path("pics/f.jpg").c_str(), 0600), 0);
            t.makeSymlink("f.jpg", "pics/l.jpg");
        },
        "l.jpg", LinkRule::Inside, nullptr, false, 0 },
    { "ADevice",
        [](const ScratchDir& t) {
            if (::mknod(t.path("pics/zero.jpg").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                GTEST_SKIP() << "no device can be made here";
        },
        "zero.jpg", LinkRule::Inside, nullptr, false, 0 },
};

INSTANTIATE_TEST_SUITE_P(Cases, RegularFileBelowTest, testing::ValuesIn(OpenCases),
    [](const testing::TestParamInfo<OpenCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// The path form opens a character device only when asked to, and then only one that reads as
// empty at once; what it refuses keeps the status of what it is.
struct DeviceCase {
    const char* Name;
    const char* Path;
    DeviceRule Rule;
    bool Opened;
};

class RegularFileDeviceTest : public testing::TestWithParam<DeviceCase> { };

TEST_P(RegularFileDeviceTest, OpensOnlyADeviceThatReadsAsEmpty)
{
    const DeviceCase& c = GetParam();
    const RegularFile file(c.Path, c.Rule);
    ASSERT_EQ(file.isOpen(), c.Opened) << file.problem();
    EXPECT_TRUE(S_ISCHR(file.status().st_mode));
    if (c.Opened) {
        const FileContents contents = file.readAll(16);
        EXPECT_EQ(contents.Bytes, "");
        EXPECT_EQ(contents.Error, 0);
        EXPECT_FALSE(contents.TooLarge);
    } else {
        EXPECT_EQ(file.problem(), "it is not a regular file");
        EXPECT_EQ(file.error(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, RegularFileDeviceTest,
    testing::Values(DeviceCase { "TheNullDeviceRefused", "/dev/null", DeviceRule::Refused, false },
        DeviceCase { "TheNullDeviceAsEmpty", "/dev/null", DeviceRule::EmptyOnly, true },
        DeviceCase { "TheZeroDeviceGivesBytes", "/dev/zero", DeviceRule::EmptyOnly, false }),
    [](const testing::TestParamInfo<DeviceCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A whole file is read up to its limit; one byte more, when opened or grown since, is too large
// and gives none of it.
struct ReadCase {
    const char* Name;
    std::size_t Size; ///< when opened
    std::size_t Added; ///< appended after the open
    std::uint64_t Limit;
    bool TooLarge;
};

class RegularFileReadTest : public testing::TestWithParam<ReadCase> { };

TEST_P(RegularFileReadTest, ReadsTheWholeFileWithinItsLimit)
{
    const ReadCase& c = GetParam();
    const ScratchDir dir;
    const std::string path = dir.writeFile("a.txt", std::string(c.Size, 'a'));
    const RegularFile file(path);
    ASSERT_TRUE(file.isOpen()) << file.problem();
    dir.writeFile("a.txt", std::string(c.Size + c.Added, 'a'));
    const FileContents contents = file.readAll(c.Limit);
    EXPECT_EQ(contents.TooLarge, c.TooLarge);
    EXPECT_EQ(contents.Error, 0);
    EXPECT_EQ(contents.Bytes, c.TooLarge ? std::string() : std::string(c.Size + c.Added, 'a'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RegularFileReadTest,
    testing::Values(ReadCase { "Empty", 0, 0, 0, false }, ReadCase { "ExactlyTheLimit", 100000, 0, 100000, false },
        ReadCase { "OneByteOverTheLimit", 100001, 0, 100000, true },
        ReadCase { "GrownToTheLimit", 70000, 30000, 100000, false },
        ReadCase { "GrownPastTheLimit", 70000, 30001, 100000, true }),
    [](const testing::TestParamInfo<ReadCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
} // namespace lumigal
