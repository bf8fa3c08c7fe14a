// SPDX-License-Identifier: MIT
// The atomic writer's folder form puts files in place below an open folder, a name at a time,
// never through a link.
#include "ScratchDir.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FolderHandle.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// The writer's folder form: what it finds at the name, and what becomes of it.
struct TargetCase {
    const char* Name;
    std::function<void(const ScratchDir&)> Arrange;
    const char* Target;
    bool Written;
};

class AtomicFileWriterFolderTest : public testing::TestWithParam<TargetCase> { };

TEST_P(AtomicFileWriterFolderTest, ReplacesOnlyTheNameItself)
{
    const TargetCase& c = GetParam();
    ScratchDir tree;
    tree.makeDir("top");
    tree.writeFile("elsewhere/keep", "precious");
    c.Arrange(tree);
    const FolderHandle top = FolderHandle::open(tree.path("top"), false);
    if (c.Written) {
        AtomicFileWriter::writeFile(top, c.Target, "new", AtomicFileRules { .Exchange = true });
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tree.path("top/" + std::string(c.Target)))));
        EXPECT_EQ(tree.read("top/" + std::string(c.Target)), "new");
    } else {
        EXPECT_THROW(AtomicFileWriter::writeFile(top, c.Target, "new", AtomicFileRules {}), IoError);
    }
    EXPECT_EQ(tree.read("elsewhere/keep"), "precious");
    for (const std::string& name : tree.list("top"))
        EXPECT_NE(name.rfind('.', 0), 0u) << "a temporary file was left: " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileWriterFolderTest,
    testing::Values(TargetCase { "NothingThere", [](const ScratchDir&) {}, "file", true },
        TargetCase { "AFile", [](const ScratchDir& tree) { tree.writeFile("top/file", "old"); }, "file", true },
        TargetCase { "ALinkOutside",
            [](const ScratchDir& tree) { tree.makeSymlink(tree.path("elsewhere/keep"), "top/file"); }, "file", true },
        TargetCase { "AFolder", [](const ScratchDir& tree) { tree.makeDir("top/file"); }, "file", false },
        TargetCase {
            "APathInsteadOfAName", [](const ScratchDir& tree) { tree.makeDir("top/sub"); }, "sub/file", false }),
    [](const testing::TestParamInfo<TargetCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A path relative to a base folder is resolved from it as from a current directory (links on
// the way followed), whatever the current directory is; messages name the path as given.
TEST(AtomicFileWriterBaseTest, TakesARelativePathFromTheBaseAndNeverFromTheCurrentDirectory)
{
    ScratchDir tree;
    tree.makeDir("top/sub");
    tree.makeDir("top/taken");
    tree.makeSymlink(tree.path("top/sub"), "top/via");
    ASSERT_EQ(::chdir(tree.makeDir("elsewhere").c_str()), 0);
    const FolderHandle top = FolderHandle::open(tree.path("top"), false);

    {
        AtomicFileWriter file("via/file", PageFileRules, {}, &top);
        file.write("new");
        file.commit();
    }
    EXPECT_EQ(tree.read("top/sub/file"), "new");
    EXPECT_TRUE(tree.list("elsewhere").empty());
    try {
        AtomicFileWriter::checkTarget("taken", PageFileRules, "write the page", &top);
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write the page \"taken\": it is a folder, not a regular file");
    }
}

} // namespace
