// SPDX-License-Identifier: MIT
// Folders below an open folder are reached a name at a time, never through a link.
#include "ScratchDir.h"

#include "common/Error.h"
#include "common/FolderHandle.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

// What lies on the way to "top/a/b" below the open folder "top", and what opening it gives.
struct StepCase {
    const char* Name;
    // Runs when "top" and "elsewhere/keep" exist but before "top" is opened, so it can place links
    // and files on the way.
    std::function<void(const ScratchDir&)> Arrange;
    const char* Path;
    // Otherwise a part of the expected error text, which also selects the refusal branch of the
    // test.
    const char* Message; ///< empty: opened (and created)
};

class FolderHandleStepTest : public testing::TestWithParam<StepCase> { };

TEST_P(FolderHandleStepTest, OpensOrCreatesOnlyRealFolders)
{
    const StepCase& c = GetParam();
    ScratchDir tree;
    tree.makeDir("top");
    // Lies outside "top" as the target of the links. Were the link at "top/a" followed, creating
    // "a/b" would leave a folder "b" beside "keep", which the last check would find.
    tree.writeFile("elsewhere/keep", "precious");
    c.Arrange(tree);
    const FolderHandle top = FolderHandle::open(tree.path("top"), false);
    if (!*c.Message) {
        const FolderHandle opened = top.subfolder(c.Path, true);
        // The handle's path is the cleaned one: "./a//b/" gives "top/a/b", with the dot and the
        // empty components dropped.
        EXPECT_EQ(opened.path(), tree.path("top/a/b"));
        // symlink_status does not follow a final link, so a link to a folder would not count as
        // one here.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(tree.path("top/a/b"))));
        return;
    }
    try {
        top.subfolder(c.Path, true);
        ADD_FAILURE() << "opened";
    } catch (const IoError& error) {
        // The closing quote in the expected text pins down the component refused: `top/a"` does
        // not match a message about `top/a/b"`.
        EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
    EXPECT_EQ(tree.list("elsewhere"), std::vector<std::string> { "keep" });
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderHandleStepTest,
    testing::Values(StepCase { "NothingYet", [](const ScratchDir&) {}, "a/b", "" },
        StepCase { "EmptyAndDotComponents", [](const ScratchDir&) {}, "./a//b/", "" },
        StepCase { "ALinkOnTheWay", [](const ScratchDir& tree) { tree.makeSymlink(tree.path("elsewhere"), "top/a"); },
            "a/b", "top/a\": it is a symbolic link" },
        StepCase { "ALinkAtTheEnd",
            [](const ScratchDir& tree) {
                // A real folder first, so that the walk gets past "a" and meets the link only at
                // its last step.
                tree.makeDir("top/a");
                tree.makeSymlink(tree.path("elsewhere"), "top/a/b");
            },
            "a/b", "top/a/b\": it is a symbolic link" },
        StepCase { "AFileOnTheWay", [](const ScratchDir& tree) { tree.writeFile("top/a", "file"); }, "a/b",
            "top/a\": it is not a folder" },
        StepCase { "AStepUp", [](const ScratchDir&) {}, "../elsewhere", "would lead out of" }),
    [](const testing::TestParamInfo<StepCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(FolderHandleTest, FindingAMissingFolderGivesAClosedHandle)
{
    ScratchDir tree;
    tree.makeDir("top/a");
    const FolderHandle top = FolderHandle::open(tree.path("top"), false);
    EXPECT_TRUE(top.findSubfolder("a"));
    // Finding neither throws nor creates: the walk ends at "missing" with a closed handle, and the
    // next check shows that the folder was not made.
    EXPECT_FALSE(top.findSubfolder("a/missing/deeper"));
    EXPECT_FALSE(fs::exists(tree.path("top/a/missing")));
    struct stat info { };
    // Asks the system by path, independently of the handle, for the device and inode that identify
    // the folder.
    ASSERT_EQ(stat(tree.path("top").c_str(), &info), 0);
    EXPECT_EQ(top.device(), static_cast<std::uint64_t>(info.st_dev));
    EXPECT_EQ(top.inode(), static_cast<std::uint64_t>(info.st_ino));
}

} // namespace
