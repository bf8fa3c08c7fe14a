// SPDX-License-Identifier: MIT
// The two ways of putting a file in place: pages and the settings file.
#include "ScratchDir.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FolderHandle.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// The permission bits of the file at path (links followed).
mode_t modeOf(const std::string& path)
{
    struct stat info { };
    // A failed check does not stop the function; info was cleared, so the caller then gets 0.
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type and keeps the permission bits together with the set-user,
    // set-group and sticky bits.
    return info.st_mode & 07777;
}

// One set of rules with the behaviour expected of it, so that the same test bodies serve pages and
// settings.
struct RulesCase {
    const char* name;
    AtomicFileRules rules;
    bool followsLink; // the link's target is replaced, not the link
    bool keepsMode;
    bool createsFolders;
};

class AtomicFileWriterTest : public testing::TestWithParam<RulesCase> {
protected:
    // The umask belongs to the whole process. It is fixed here so that the modes expected below do
    // not depend on the user's setting, and put back afterwards so that later tests are not
    // affected.
    void SetUp() override { previousMask = umask(022); }
    void TearDown() override { umask(previousMask); }

    ScratchDir tree;
    mode_t previousMask = 0;
};

TEST_P(AtomicFileWriterTest, ReplacesLinksModesAndFoldersByItsRules)
{
    const RulesCase& c = GetParam();
    tree.makeFile("real");
    tree.makeSymlink(tree.path("real"), "link");
    AtomicFileWriter::writeFile(tree.path("link"), "new", c.rules);
    // With the page rules the link gives way to a regular file, and "real" keeps its "x". With the
    // settings rules the link stays and the new text lands in "real". Reading through the name
    // "link" gives "new" either way.
    EXPECT_EQ(std::filesystem::is_symlink(tree.path("link")), c.followsLink);
    EXPECT_EQ(tree.read("real"), c.followsLink ? "new" : "x");
    EXPECT_EQ(tree.read("link"), "new");

    tree.makeFile("private");
    // The mode 0600 differs from the 0644 a new file gets under umask 022, so the result tells
    // whether the old mode was kept.
    ASSERT_EQ(chmod(tree.path("private").c_str(), 0600), 0);
    AtomicFileWriter::writeFile(tree.path("private"), "new", c.rules);
    EXPECT_EQ(modeOf(tree.path("private")), c.keepsMode ? 0600u : 0644u);

    if (c.createsFolders) {
        AtomicFileWriter::writeFile(tree.path("a/b/file"), "new", c.rules);
        EXPECT_EQ(tree.read("a/b/file"), "new");
    } else {
        EXPECT_THROW(AtomicFileWriter::writeFile(tree.path("a/b/file"), "new", c.rules), IoError);
        // The first missing folder must not be left behind by the refused write.
        EXPECT_FALSE(std::filesystem::exists(tree.path("a")));
    }
}

TEST_P(AtomicFileWriterTest, WithoutCommitOrAfterAFailureTheOldFileStaysAlone)
{
    tree.makeFile("file");
    {
        // The writer goes out of scope without a commit, so the half-written text must vanish with
        // it and the old file must stay.
        AtomicFileWriter file(tree.path("file"), GetParam().rules);
        file.write("half");
    }
    tree.makeDir("folder");
    try {
        // The last argument is the action named in the message, which therefore starts with
        // "Cannot save" and the path.
        AtomicFileWriter::writeFile(tree.path("folder"), "new", GetParam().rules, "save");
        ADD_FAILURE() << "a folder was replaced";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot save \"" + tree.path("folder") + "\": ", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(tree.read("file"), "x");
    // The exact listing shows that neither the dropped writer nor the failed one left a temporary
    // file.
    EXPECT_EQ(tree.list(), (std::vector<std::string> { "file", "folder" }));
}

INSTANTIATE_TEST_SUITE_P(Rules, AtomicFileWriterTest,
    testing::Values(RulesCase { "Pages", PageFileRules, false, false, false },
        RulesCase { "Settings", SettingsFileRules, true, true, true }),
    [](const testing::TestParamInfo<RulesCase>& paramInfo) { return std::string(paramInfo.param.name); });

// The mode of a new file comes from the umask as it is at the write; a settings file that
// exists keeps its own, even bits the umask would clear.
struct ModeCase {
    const char* Name;
    AtomicFileRules Rules;
    mode_t Mask;
    mode_t NewMode; ///< of a file that did not exist
    mode_t ReplacedMode; ///< of a file that was there with mode 0604
};

class AtomicFileWriterModeTest : public testing::TestWithParam<ModeCase> {
protected:
    void TearDown() override { umask(previousMask); }

    ScratchDir tree;
    // umask sets the new mask and returns the old one, so this one line both fixes the mask for
    // the preparations and keeps the value TearDown restores.
    mode_t previousMask = umask(022);
};

TEST_P(AtomicFileWriterModeTest, NewFilesFollowTheUmaskAndKeptModesStay)
{
    const ModeCase& c = GetParam();
    tree.makeFile("old");
    tree.makeFile("folder/old");
    // chmod sets the bits as given, without the umask, so the old files have exactly 0604 in every
    // case.
    for (const char* old : { "old", "folder/old" })
        ASSERT_EQ(chmod(tree.path(old).c_str(), 0604), 0);
    const FolderHandle folder = FolderHandle::open(tree.path("folder"), false);
    // The mask changes only after the files and the open folder are ready, so only the four writes
    // below run under it. They cover a new and an existing file, once by path and once through the
    // folder handle.
    umask(c.Mask);
    AtomicFileWriter::writeFile(tree.path("new"), "new", c.Rules);
    AtomicFileWriter::writeFile(tree.path("old"), "new", c.Rules);
    AtomicFileWriter::writeFile(folder, "new", "new", c.Rules);
    AtomicFileWriter::writeFile(folder, "old", "new", c.Rules);
    for (const char* name : { "new", "folder/new" })
        EXPECT_EQ(modeOf(tree.path(name)), c.NewMode) << name;
    for (const char* name : { "old", "folder/old" })
        EXPECT_EQ(modeOf(tree.path(name)), c.ReplacedMode) << name;
}

// A new file gets 0666 without the bits of the mask: 022 gives 0644, 077 gives 0600 and 002 gives
// 0664. Pages get the same mode when they replace a file. Settings keep 0604 even under 077, which
// would clear the read bit for others.
INSTANTIATE_TEST_SUITE_P(Masks, AtomicFileWriterModeTest,
    testing::Values(ModeCase { "PagesWithMask022", PageFileRules, 022, 0644, 0644 },
        ModeCase { "PagesWithMask077", PageFileRules, 077, 0600, 0600 },
        ModeCase { "PagesWithMask002", PageFileRules, 002, 0664, 0664 },
        ModeCase { "SettingsWithMask022", SettingsFileRules, 022, 0644, 0604 },
        ModeCase { "SettingsWithMask077", SettingsFileRules, 077, 0600, 0604 }),
    [](const testing::TestParamInfo<ModeCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// Something at a target that is not a regular file, made in the scratch folder.
struct TargetKind {
    const char* name;
    bool (*make)(const std::string& path); // false when this system or user cannot make it
    bool pagesMayReplace; // pages replace a symbolic link itself, never what it leads to
};

// Binding a Unix socket to a path creates an entry there, and the entry stays after the socket is
// closed. That leaves a target that is neither a file nor a folder.
bool makeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the field, because its end is marked by a zero byte. That byte
    // comes from the cleared address, as the copy below adds none.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return made;
}

const TargetKind TargetKinds[] = {
    { "Folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, false },
    { "Fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, false },
    { "Socket", makeSocket, false },
    // The null device's own numbers: what an output name of /dev/null meets as root.
    { "CharacterDevice", [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
        false },
    { "LinkToFifo",
        [](const std::string& p) {
            // The pipe gets a name of its own next to the link, so the test can check that it
            // survives when the link is replaced.
            return mkfifo((p + ".fifo").c_str(), 0644) == 0 && symlink((p + ".fifo").c_str(), p.c_str()) == 0;
        },
        true },
};

class AtomicFileWriterTargetTest : public testing::TestWithParam<TargetKind> {
protected:
    ScratchDir tree;
};

TEST_P(AtomicFileWriterTargetTest, ReplacesNothingButARegularFileOrAPagesLink)
{
    const TargetKind& kind = GetParam();
    // Each set of rules gets a fresh folder, as a page write may replace the target that the
    // settings rules have to refuse.
    for (const auto& [rules, isPage] : { std::pair { PageFileRules, true }, std::pair { SettingsFileRules, false } }) {
        ScratchDir scratch;
        const std::string target = scratch.path("target");
        if (!kind.make(target))
            GTEST_SKIP() << "cannot make a " << kind.name << " here";
        // lstat describes the entry itself and does not follow a link, so for the link case it is
        // the link that is compared before and after.
        struct stat before { };
        ASSERT_EQ(lstat(target.c_str(), &before), 0);
        const std::vector<std::string> entries = scratch.list();
        if (isPage && kind.pagesMayReplace) {
            AtomicFileWriter::writeFile(target, "new", rules);
            EXPECT_EQ(scratch.read("target"), "new");
            // Only the link was replaced; the pipe it led to is still a pipe.
            EXPECT_TRUE(std::filesystem::is_fifo(scratch.path("target.fifo")));
            continue;
        }
        try {
            // The check alone must refuse the target with the same kind of message, before
            // anything is written. For a link under the settings rules the refusal concerns what
            // it leads to, but the message still names the link.
            AtomicFileWriter::checkTarget(target, rules, "save");
            ADD_FAILURE() << "the check let a " << kind.name << " pass";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Cannot save \"" + target + "\": it is a ", 0), 0u)
                << error.what();
        }
        EXPECT_THROW(AtomicFileWriter::writeFile(target, "new", rules), IoError);
        struct stat after { };
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        // The same inode and mode show that the entry was not removed and made again, and the
        // unchanged listing shows that no temporary file remains.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(scratch.list(), entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicFileWriterTargetTest, testing::ValuesIn(TargetKinds),
    [](const testing::TestParamInfo<TargetKind>& paramInfo) { return std::string(paramInfo.param.name); });

// Names at and near the usual limit of 255 bytes: the temporary name must fit as well.
class AtomicFileWriterLongNameTest : public testing::TestWithParam<std::size_t> { };

TEST_P(AtomicFileWriterLongNameTest, WritesNamesUpToTheFileSystemLimit)
{
    for (const AtomicFileRules& rules : { PageFileRules, SettingsFileRules }) {
        ScratchDir tree;
        const std::string name(GetParam(), 'n');
        AtomicFileWriter::writeFile(tree.path(name), "first", rules);
        // The first write creates the file and the second replaces it, so both ways must cope with
        // the long name.
        AtomicFileWriter::writeFile(tree.path(name), "second", rules);
        EXPECT_EQ(tree.read(name), "second");
        EXPECT_EQ(tree.list(), std::vector<std::string> { name });
    }
}

// A temporary name made by adding to the target's name would pass 255 bytes for the longer of
// these lengths.
INSTANTIATE_TEST_SUITE_P(Lengths, AtomicFileWriterLongNameTest, testing::Values(240, 248, 249, 250, 254, 255),
    [](const testing::TestParamInfo<std::size_t>& paramInfo) { return "Bytes" + std::to_string(paramInfo.param); });

// What a save keeps of the file it replaces, from the moment the temporary file exists.
TEST(AtomicFileWriterMetadata, SettingsKeepModeAndOwnerFromTheStart)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    ScratchDir tree;
    const std::string path = tree.writeFile("Lumigal.Ini", "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // User and group get different numbers, so that mixing them up would show.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    {
        AtomicFileWriter file(path, SettingsFileRules);
        // Nothing has been written yet, but the writer already has its temporary file. The loop
        // covers both that file and the old one, so the settings are at no point open to more
        // users than before.
        for (const std::string& name : tree.list()) {
            struct stat info { };
            ASSERT_EQ(lstat(tree.path(name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
            EXPECT_EQ(info.st_uid, 4321u) << name;
            EXPECT_EQ(info.st_gid, 4322u) << name;
        }
        file.write("new");
        file.commit();
    }
    struct stat info { };
    // The same values must still hold once the commit has put the new file in place.
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(tree.read("Lumigal.Ini"), "new");
}

TEST(AtomicFileWriterMetadata, DanglingLinkGetsNoMadeUpFolders)
{
    ScratchDir tree;
    // The link points into folders that do not exist. The settings rules create missing folders on
    // the path they are given, but not on the way to a link's target, so this write fails and the
    // link remains as the only entry.
    tree.makeSymlink(tree.path("gone/away/Lumigal.Ini"), "Lumigal.Ini");
    EXPECT_THROW(AtomicFileWriter::writeFile(tree.path("Lumigal.Ini"), "new", SettingsFileRules), IoError);
    EXPECT_EQ(tree.list(), std::vector<std::string> { "Lumigal.Ini" });
    // A missing folder of the settings file itself is still made.
    AtomicFileWriter::writeFile(tree.path("config/Lumigal.Ini"), "new", SettingsFileRules);
    EXPECT_EQ(tree.read("config/Lumigal.Ini"), "new");
}

} // namespace
