// SPDX-License-Identifier: MIT
// A site can always be made again: whatever ended the run before (a signal, SIGKILL, a full
// disk), the next run finds what it made as its own, removes what it left half-done, and
// removes what is gone from the photos.
#include "ScratchDir.h"
#include "TestImages.h"
#include "gallery/run/CreateGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lumigal {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Every path below folder, relative to it.
std::vector<std::string> everything(const std::string& folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).string());
    return found;
}

// A name of the shape the program gives its temporary files.
bool isTemporaryName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    return name.size() > 8 && name.front() == '.' && name[name.size() - 7] == '.'
        && std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

struct ProbeEnd {
    int Signal = 0; ///< the signal that ended it, else 0
    int Status = 0; ///< its exit status when no signal ended it
    std::string Errors;
};

ProbeEnd runProbe(const ScratchDir& tree, std::vector<std::string> args)
{
    args.insert(args.begin(), { LUMIGAL_TEST_SITE_RUN_PROBE, tree.path("pics"), tree.path("site") });
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string errors = tree.path("errors.txt");
    const pid_t child = fork();
    if (child == 0) {
        const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, 2);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    ProbeEnd end;
    end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.Errors = ScratchDir::readFile(errors);
    return end;
}

struct Interruption {
    const char* Name;
    const char* Step; ///< where the probe ends itself: "picture", "page" or "none"
    int Count; ///< after so many photos' pictures or pages
    int Signal; ///< 0: no signal
    const char* FileSizeLimit; ///< empty: none
};

class SiteRerunTest : public testing::TestWithParam<Interruption> {
protected:
    void SetUp() override
    {
        // Enough photos that the indexes outgrow the file size limit before the pictures do.
        tree.makeDir("pics/gone");
        test::writeTestImage(tree.path("pics/first.png"), 40, 30);
        for (int i = 0; i < 80; ++i)
            test::writeTestImage(tree.path("pics/p" + std::to_string(100 + i) + ".png"), 40, 30);
        for (const char* photo : { "pics/gone/a.png", "pics/gone/b.png" })
            test::writeTestImage(tree.path(photo), 40, 30);
    }

    ScratchDir tree;
};

TEST_P(SiteRerunTest, TheNextRunSucceedsAndLeavesNothingOfWhatIsGone)
{
    const Interruption& end = GetParam();
    std::vector<std::string> args { end.Step, std::to_string(end.Count), std::to_string(end.Signal) };
    if (*end.FileSizeLimit)
        args.emplace_back(end.FileSizeLimit);
    const ProbeEnd first = runProbe(tree, args);
    if (end.Signal) {
        ASSERT_EQ(first.Signal, end.Signal) << first.Errors;
    } else {
        ASSERT_EQ(first.Status, 1) << "the run was to fail: " << first.Errors;
    }

    fs::remove(tree.path("pics/first.png"));
    fs::remove_all(tree.path("pics/gone"));
    const ProbeEnd again = runProbe(tree, { "none", "0", "0" });
    ASSERT_EQ(again.Status, 0) << again.Errors;
    for (const std::string& path : everything(tree.path("site"))) {
        EXPECT_EQ(path.find("first.png"), std::string::npos) << path;
        EXPECT_EQ(path.find("gone"), std::string::npos) << path;
        EXPECT_FALSE(isTemporaryName(path)) << path;
    }
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/view/p100.png.html")));
    EXPECT_TRUE(fs::is_regular_file(tree.path("site/large/p179.png")));
}

INSTANTIATE_TEST_SUITE_P(Ends, SiteRerunTest,
    testing::Values(Interruption { "SigintWhilePicturesAreMade", "picture", 1, SIGINT, "" },
        Interruption { "SigtermWhilePicturesAreMade", "picture", 1, SIGTERM, "" },
        Interruption { "SighupWhilePicturesAreMade", "picture", 1, SIGHUP, "" },
        Interruption { "SigkillWhilePicturesAreMade", "picture", 1, SIGKILL, "" },
        Interruption { "SigintBetweenPages", "page", 2, SIGINT, "" },
        Interruption { "SigtermBetweenPages", "page", 2, SIGTERM, "" },
        Interruption { "SighupBetweenPages", "page", 2, SIGHUP, "" },
        Interruption { "SigkillBetweenPages", "page", 2, SIGKILL, "" },
        Interruption { "AFullDisk", "none", 0, 0, "1500" }),
    [](const testing::TestParamInfo<Interruption>& param) { return std::string(param.param.Name); });

// What a run killed while writing leaves under the temporary names of the files it writes goes
// with the next run; anything else of a like shape stays.
TEST(SiteLeftoversTest, TheNextRunRemovesOnlyTheTemporaryFilesOfItsOwnFiles)
{
    ScratchDir tree;
    tree.makeDir("pics/sub");
    for (const char* photo : { "pics/a.jpg", "pics/sub/c.png" })
        test::writeTestImage(tree.path(photo), 40, 30);
    GalleryOptions options;
    options.LastDir = tree.path("pics");
    options.IncludeSubDirs = true;
    options.Thumbnails.Size = 20;
    options.Thumbnails.LargeSize = 32;
    options.Web.SiteFolder = tree.path("site");
    options.Web.Viewer = true;
    options.Web.Albums = true;
    options.Web.HighDensity = true;
    options.Web.Originals = true;
    createGallery(options);

    const struct {
        const char* Path;
        bool Removed;
    } leftovers[] = {
        { "site/.index.html.Ab3dE9", true },
        { "site/..lumigal-pages.Zz9Zz9", true },
        { "site/view/.a.jpg.html.x1Y2z3", true },
        { "site/albums/sub/.index.html.QwErTy", true },
        { "site/view/sub/.c.png.html.000000", true },
        { "site/thumbs/.a.jpg.AAAAAA", true },
        { "site/thumbs2x/sub/.c.png.abcdef", true },
        { "site/large/..lumigal-thumbnails.abcDEF", true },
        { "site/originals/sub/.c.png.zzzzzz", true },
        { "site/.notes.html.Ab3dE9", false }, // no file of the run's is so named
        { "site/.htaccess.backup", false },
        { "site/thumbs/.a.jpg.AAAAA", false },
        { "site/thumbs/.a.jpg.AAA-AA", false },
        { "site/thumbs/a.jpg.AAAAAA", false },
        { "site/view/.b.jpg.html.x1Y2z3", false },
    };
    for (const auto& leftover : leftovers)
        tree.writeFile(leftover.Path, "left");
    tree.makeDir("site/thumbs/.a.jpg.BBBBBB"); // not a file
    tree.makeSymlink(tree.path("pics/a.jpg"), "site/thumbs/.a.jpg.CCCCCC"); // never followed
    createGallery(options);
    for (const auto& leftover : leftovers)
        EXPECT_EQ(fs::exists(tree.path(leftover.Path)), !leftover.Removed) << leftover.Path;
    EXPECT_TRUE(fs::is_directory(tree.path("site/thumbs/.a.jpg.BBBBBB")));
    EXPECT_TRUE(fs::is_symlink(tree.path("site/thumbs/.a.jpg.CCCCCC")));
    EXPECT_TRUE(fs::is_regular_file(tree.path("pics/a.jpg")));
}

} // namespace
} // namespace lumigal
