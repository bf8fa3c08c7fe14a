// The two ways of putting a file in place: pages and the settings file.
#include "ScratchDir.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// Each row pairs a rule set with the outcome expected of it; the flags are set by hand, so a
// changed rule needs its flag changed too.
struct RulesCase {
    const char* name;
    AtomicFileRules rules;
    bool followsLink; // the link's target is replaced, not the link
    bool keepsMode;
    bool createsFolders;
};

class AtomicFileWriterTest : public testing::TestWithParam<RulesCase> {
protected:
    // The umask belongs to the whole process, so TearDown gives back the old one. With 022, a file
    // created with 0666 ends as 0644, the mode expected below when the old one is not kept.
    void SetUp() override { previousMask = umask(022); }
    void TearDown() override { umask(previousMask); }

    // Follows links, and masks off the file type so that only the permission, set-id and sticky
    // bits are compared.
    mode_t modeOf(const std::string& relative) const
    {
        struct stat info { };
        EXPECT_EQ(stat(tree.path(relative).c_str(), &info), 0) << relative;
        return info.st_mode & 07777;
    }

    ScratchDir tree;
    mode_t previousMask = 0;
};

TEST_P(AtomicFileWriterTest, ReplacesLinksModesAndFoldersByItsRules)
{
    const RulesCase& c = GetParam();
    tree.makeFile("real");
    tree.makeSymlink(tree.path("real"), "link");
    AtomicFileWriter::writeFile(tree.path("link"), "new", c.rules);
    EXPECT_EQ(std::filesystem::is_symlink(tree.path("link")), c.followsLink);
    EXPECT_EQ(tree.read("real"), c.followsLink ? "new" : "x");
    // Holds under both rules: the text is read through the link or from the file that took its
    // place.
    EXPECT_EQ(tree.read("link"), "new");

    tree.makeFile("private");
    // 0600 differs from the 0644 of a new file, so a kept mode can be told from a fresh one.
    ASSERT_EQ(chmod(tree.path("private").c_str(), 0600), 0);
    AtomicFileWriter::writeFile(tree.path("private"), "new", c.rules);
    EXPECT_EQ(modeOf("private"), c.keepsMode ? 0600u : 0644u);

    if (c.createsFolders) {
        AtomicFileWriter::writeFile(tree.path("a/b/file"), "new", c.rules);
        EXPECT_EQ(tree.read("a/b/file"), "new");
    } else {
        EXPECT_THROW(AtomicFileWriter::writeFile(tree.path("a/b/file"), "new", c.rules), IoError);
        EXPECT_FALSE(std::filesystem::exists(tree.path("a")));
    }
}

TEST_P(AtomicFileWriterTest, WithoutCommitOrAfterAFailureTheOldFileStaysAlone)
{
    tree.makeFile("file");
    {
        // The inner block destroys the writer before the folder is listed, with its text never
        // committed.
        AtomicFileWriter file(tree.path("file"), GetParam().rules);
        file.write("half");
    }
    tree.makeDir("folder");
    try {
        AtomicFileWriter::writeFile(tree.path("folder"), "new", GetParam().rules, "save");
        ADD_FAILURE() << "a folder was replaced";
    } catch (const IoError& error) {
        // Searching backwards from position 0 matches only at the start; the system's reason after
        // the colon is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot save \"" + tree.path("folder") + "\": ", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(tree.read("file"), "x");
    EXPECT_EQ(tree.list(), (std::vector<std::string> { "file", "folder" }));
}

INSTANTIATE_TEST_SUITE_P(Rules, AtomicFileWriterTest,
    testing::Values(RulesCase { "Pages", PageFileRules, false, false, false },
        RulesCase { "Settings", SettingsFileRules, true, true, true }),
    [](const testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

} // namespace
