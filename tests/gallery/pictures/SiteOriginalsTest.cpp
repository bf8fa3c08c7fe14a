// SPDX-License-Identifier: MIT
// A site's originals: each image's own file published beside the pages, linked or copied once
// and kept while it is up to date, and never in place of a file the site did not put there.
#include "gallery/pictures/SiteOriginals.h"
#include "ScratchDir.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/site/SiteFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

struct stat statOf(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Every entry below folder with its kind, size, inode and modification time: a file written
// again under a temporary name shows a new inode.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const struct stat info = statOf(entry.path().string());
        entries[paths::relativeToDir(entry.path().string(), folder)] = std::to_string(info.st_mode) + " "
            + std::to_string(info.st_size) + " " + std::to_string(info.st_ino) + " "
            + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }
    return entries;
}

struct TransferCase {
    const char* Name;
    OriginalTransfer Transfer;
    bool Linked; ///< the published file is the image's own (one file system here)
};

class SiteOriginalsTest : public testing::TestWithParam<TransferCase> {
protected:
    void SetUp() override
    {
        tree.writeFile("pics/a.jpg", "photo a");
        tree.writeFile("pics/sub/c.png", "picture c");
        tree.writeFile("outside/secret.jpg", "not to be published");
        tree.makeSymlink(tree.path("outside/secret.jpg"), "pics/secret.jpg");
        tree.makeSymlink(tree.path("pics/a.jpg"), "pics/sub/again.jpg");
        options.LastDir = tree.path("pics");
        options.IncludeSubDirs = true;
        options.Web.SiteFolder = tree.path("site");
        options.OutputFile = tree.path("site/index.html");
        tree.makeDir("site");
    }

    // Publishes the originals of every JPEG and PNG found, and names those published.
    std::vector<std::string> publish(SiteOriginals* result = nullptr)
    {
        const std::vector<const ImageFormat*> formats = tickedFormats(options);
        FileSearch search;
        searchFor(search, formats);
        search.setRecursive(true);
        search.setSingleStartDir(options.LastDir);
        search.search();
        SiteOriginals published = publishOriginals(makeRunPlan(options), search, GetParam().Transfer);
        published.Lock.reset(); // the run is over; the next one takes the lock again
        std::vector<std::string> names;
        for (std::size_t i = 0; i < search.foundCount(); ++i)
            if (published.Published.at(i))
                names.push_back(paths::relativeToDir(search.foundFile(i), options.LastDir));
        std::ranges::sort(names);
        if (result)
            *result = std::move(published);
        return names;
    }

    ScratchDir tree;
    GalleryOptions options;
};

TEST_P(SiteOriginalsTest, PublishesEachImageOnceAndKeepsItWhileUpToDate)
{
    SiteOriginals first;
    // The link that leads outside the image folder is left out; the one inside is published.
    EXPECT_EQ(publish(&first), (std::vector<std::string> { "a.jpg", "sub/again.jpg", "sub/c.png" }));
    EXPECT_EQ(first.Written, 3u);
    EXPECT_FALSE(fs::exists(tree.path("site/originals/secret.jpg")));
    for (const auto& [image, original] : std::map<std::string, std::string> { { "pics/a.jpg", "site/originals/a.jpg" },
             { "pics/sub/c.png", "site/originals/sub/c.png" }, { "pics/a.jpg", "site/originals/sub/again.jpg" } }) {
        EXPECT_EQ(tree.read(original), tree.read(image)) << original;
        const struct stat made = statOf(tree.path(original));
        const struct stat own = statOf(tree.path(image));
        EXPECT_TRUE(S_ISREG(made.st_mode)) << original;
        EXPECT_EQ(made.st_ino == own.st_ino, GetParam().Linked) << original;
        EXPECT_EQ(made.st_mtim.tv_sec, own.st_mtim.tv_sec) << original;
        EXPECT_EQ(made.st_mtim.tv_nsec, own.st_mtim.tv_nsec) << original;
    }

    const auto before = snapshot(tree.path("site/originals"));
    SiteOriginals second;
    publish(&second);
    EXPECT_EQ(second.Written, 0u);
    EXPECT_EQ(snapshot(tree.path("site/originals")), before);

    // An image saved anew (another file under its name) is published again, alone.
    fs::remove(tree.path("pics/sub/c.png"));
    tree.writeFile("pics/sub/c.png", "picture c, edited");
    SiteOriginals third;
    publish(&third);
    EXPECT_EQ(third.Written, 1u);
    EXPECT_EQ(tree.read("site/originals/sub/c.png"), "picture c, edited");
    EXPECT_EQ(tree.read("pics/a.jpg"), "photo a");
}

TEST_P(SiteOriginalsTest, AFileTheSiteDidNotPutThereStopsTheRunBeforeAnyWrite)
{
    tree.writeFile("site/originals/sub/c.png", "the user's own");
    EXPECT_THROW(publish(), Error);
    EXPECT_EQ(tree.read("site/originals/sub/c.png"), "the user's own");
    EXPECT_EQ(tree.list("site/originals"), std::vector<std::string> { "sub" });
    EXPECT_EQ(tree.list("site/originals/sub"), std::vector<std::string> { "c.png" });
}

TEST_P(SiteOriginalsTest, NeverWritesThroughALinkInTheSite)
{
    tree.makeDir("elsewhere");
    tree.makeDir("site/originals");
    tree.makeSymlink(tree.path("elsewhere"), "site/originals/sub");
    EXPECT_THROW(publish(), Error);
    EXPECT_EQ(tree.list("elsewhere"), std::vector<std::string> {});
    EXPECT_EQ(tree.read("pics/a.jpg"), "photo a");
}

TEST_P(SiteOriginalsTest, ARunKilledWhilePublishingLeavesNothingInTheWayOfTheNext)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileSearch search;
        searchFor(search, tickedFormats(options));
        search.setRecursive(true);
        search.setSingleStartDir(options.LastDir);
        search.search();
        publishOriginals(makeRunPlan(options), search, GetParam().Transfer, [] { kill(getpid(), SIGKILL); });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(publish(), (std::vector<std::string> { "a.jpg", "sub/again.jpg", "sub/c.png" }));
}

INSTANTIATE_TEST_SUITE_P(Transfers, SiteOriginalsTest,
    testing::Values(TransferCase { "HardLinkedOnOneFileSystem", OriginalTransfer::LinkOrCopy, true },
        TransferCase { "CopiedWithTheImagesTime", OriginalTransfer::Copy, false }),
    [](const testing::TestParamInfo<TransferCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace lumigal
