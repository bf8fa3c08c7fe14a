// SPDX-License-Identifier: MIT
// How the search walks a tree: any depth within a small open-file limit, folders it is told
// to leave out, and what it learns about a file without looking it up.
#include "ScratchDir.h"

#include "search/FileSearch.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// The paths found, below root.
std::vector<std::string> relativeFound(const FileSearch& find, const std::string& root)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < find.foundCount(); ++i) {
        const std::string path = find.foundFile(i);
        // A path that does not begin with root and a slash keeps its full text behind a "?", so
        // that it can match no expected entry instead of being cut at a wrong place. With root
        // "/t", "/t/Sub/b.jpg" becomes "Sub/b.jpg".
        found.push_back(path.compare(0, root.size() + 1, root + "/") == 0 ? path.substr(root.size() + 1) : "?" + path);
    }
    return found;
}

// A chain of folders "d" levels deep below dir; built and removed level by level, since
// its full path is far longer than the system takes in one call.
class DeepChain {
public:
    // Moves the working directory down one level at a time, so each system call sees only the
    // short name "d". The process is left standing in the deepest folder. An early return leaves
    // m_built false, with the levels made so far still on disk for the destructor. Since the
    // destructor changes to dir again from down there, dir has to be an absolute path.
    DeepChain(const std::string& dir, int levels, int middle)
        : m_dir(dir)
    {
        if (chdir(dir.c_str()) != 0)
            return;
        for (int level = 1; level <= levels; ++level) {
            if (mkdir("d", 0755) != 0 || chdir("d") != 0)
                return;
            // With 1100 levels and a middle of 550, level 550 gets "middle.jpg" and level 1100
            // "bottom.jpg". If both numbers were the same, only "bottom.jpg" would be made.
            if (level == middle || level == levels)
                touch(level == levels ? "bottom.jpg" : "middle.jpg");
        }
        m_built = true;
    }
    ~DeepChain()
    {
        // Down to the deepest level that exists, then up, removing each.
        if (chdir(m_dir.c_str()) != 0)
            return;
        // The depth is counted on disk rather than remembered, so a chain that was only partly
        // built is removed as well.
        int depth = 0;
        while (chdir("d") == 0)
            ++depth;
        // Each round starts inside the folder to be removed: it has to be emptied and left before
        // rmdir can take it from its parent. Most levels hold neither image, and the failing
        // unlink calls are of no account there. The loop ends with the working directory back at
        // m_dir.
        for (; depth > 0; --depth) {
            unlink("bottom.jpg");
            unlink("middle.jpg");
            if (chdir("..") != 0 || rmdir("d") != 0)
                return;
        }
    }
    bool built() const { return m_built; }

    // The path of an image at level below dir.
    static std::string path(int level, const std::string& name)
    {
        // For comparing only: path(2, "middle.jpg") gives "d/d/middle.jpg", while at 20000 levels
        // the text has over 40000 characters and could not be opened.
        std::string path;
        for (int i = 0; i < level; ++i)
            path += "d/";
        return path + name;
    }

    // Makes an empty file in the working directory, which the constructor has just moved to the
    // right level.
    static void touch(const char* name)
    {
        const int fd = creat(name, 0644);
        if (fd >= 0)
            close(fd);
    }

private:
    std::string m_dir;
    bool m_built = false;
};

// Searches root for "*.jpg" with at most openFiles descriptors; 0 when it finds expected.
int searchWithOpenFileLimit(const std::string& root, rlim_t openFiles, const std::vector<std::string>& expected)
{
    // Lowers the hard limit together with the soft one, so that an unprivileged process cannot
    // raise it again during the search. The change holds for the whole process, which is why this
    // function is meant for a child. The results tell the failures apart: 2 when the limit cannot
    // be set, 3 when the search throws, 4 when the paths differ.
    rlimit limit {};
    limit.rlim_cur = limit.rlim_max = openFiles;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(root);
    try {
        find.search();
    } catch (const std::exception& error) {
        // The exit code alone would not say why the search failed, so the reason goes to the error
        // stream of the child.
        std::cerr << error.what() << '\n';
        return 3;
    }
    // Compares whole vectors, so a right set of paths in the wrong order also gives 4.
    return relativeFound(find, root) == expected ? 0 : 4;
}

// Levels is far above OpenFiles in each case, so a walk that kept one descriptor open per level
// would run out long before the bottom.
struct DepthCase {
    const char* Name;
    int Levels;
    rlim_t OpenFiles;
};

class FileSearchDepthTest : public testing::TestWithParam<DepthCase> { };

// The child leaves through std::_Exit, which runs no destructors, so the tree and the chain are
// taken down only once, by the parent.
TEST_P(FileSearchDepthTest, FindsEveryLevelInPreOrderWithFewOpenFiles)
{
    const DepthCase& c = GetParam();
    // Declared before the chain and therefore destroyed after it: the chain removes its own levels
    // first, and the scratch folder goes last.
    ScratchDir tree;
    tree.makeFile("top.jpg");
    tree.makeFile("e/after.jpg"); // reached by climbing back from the deepest level
    const DeepChain chain(tree.root(), c.Levels, c.Levels / 2);
    ASSERT_TRUE(chain.built());
    // In pre-order a folder's own files come before its subfolders, and "d" with everything below
    // it comes before "e". For 1100 levels the middle image is expected at level 550.
    const std::vector<std::string> expected { "top.jpg", DeepChain::path(c.Levels / 2, "middle.jpg"),
        DeepChain::path(c.Levels, "bottom.jpg"), "e/after.jpg" };

    // In a child process, so that the limit and a crash stay there.
    EXPECT_EXIT(
        std::_Exit(searchWithOpenFileLimit(tree.root(), c.OpenFiles, expected)), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Trees, FileSearchDepthTest,
    testing::Values(DepthCase { "TwentyThousandLevelsWith256Files", 20000, 256 },
        DepthCase { "ElevenHundredLevelsWith16Files", 1100, 16 }),
    [](const testing::TestParamInfo<DepthCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// One set of folders to leave out, with the images that remain from the fixed tree the test
// builds.
struct SkipCase {
    const char* Name;
    std::vector<std::string> Skipped; ///< below the tree; "/" at the start means outside it
    // In the order of the walk, which is compared too: "a.jpg" precedes the folders, and "Sub"
    // precedes "thumbs".
    std::vector<std::string> Found;
};

class FileSearchSkipTest : public testing::TestWithParam<SkipCase> { };

TEST_P(FileSearchSkipTest, NeverEntersTheSkippedFolders)
{
    const SkipCase& c = GetParam();
    ScratchDir tree;
    for (const char* name : { "a.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg" })
        tree.makeFile(name);
    std::vector<std::string> skipped;
    // "thumbs" becomes the full path of that folder in the scratch tree, while "/elsewhere/thumbs"
    // is passed on as it stands and names no folder of the tree.
    for (const std::string& dir : c.Skipped)
        skipped.push_back(dir[0] == '/' ? dir : tree.root() + "/" + dir);
    FileSearch find;
    find.setSkippedDirectories(skipped);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.root());
    find.search();
    EXPECT_EQ(relativeFound(find, tree.root()), c.Found);
}

// Skipping goes by place, not by the last part of the name: leaving out "thumbs" drops t.jpg and
// the deeper u.jpg but keeps "Sub/thumbs/s.jpg". "Sub/..//./thumbs" leads to the same folder as
// "thumbs" and has to give the same result.
INSTANTIATE_TEST_SUITE_P(Cases, FileSearchSkipTest,
    testing::Values(
        SkipCase { "Nothing", {}, { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
        SkipCase { "AFolderOfTheStart", { "thumbs" }, { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg" } },
        SkipCase { "SpelledWithATrailingSeparator", { "thumbs/" }, { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg" } },
        SkipCase { "SpelledWithDotsAndDoubleSeparators", { "Sub/..//./thumbs" },
            { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg" } },
        SkipCase { "ANestedFolder", { "Sub/thumbs" }, { "a.jpg", "Sub/b.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
        SkipCase {
            "AFolderInsideAnother", { "thumbs/deeper" }, { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg" } },
        SkipCase { "AFolderElsewhere", { "/elsewhere/thumbs" },
            { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
        SkipCase { "SeveralFolders", { "thumbs", "Sub/thumbs" }, { "a.jpg", "Sub/b.jpg" } }),
    [](const testing::TestParamInfo<SkipCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// Skipped folders are known by identity, however the walk or the caller names them, and a
// folder holding the marker is skipped wherever it lies; both walks agree.
struct IdentityCase {
    const char* Name;
    // Runs after the common files and the "alias" link exist, so it can add markers to folders
    // already there.
    std::function<void(const ScratchDir&)> Arrange;
    const char* Start; ///< below the scratch folder
    std::vector<std::string> Skipped; ///< below the scratch folder
    const char* Marker;
    // Below Start as it is spelled, in the order of the walk.
    std::vector<std::string> Found;
};

class FileSearchSkipIdentityTest : public testing::TestWithParam<std::tuple<IdentityCase, unsigned>> { };

TEST_P(FileSearchSkipIdentityTest, NeverEntersTheSkippedFolders)
{
    const auto& [c, threads] = GetParam();
    ScratchDir tree;
    for (const char* name :
        { "pics/a.jpg", "pics/thumbs/t.jpg", "pics/thumbs/deeper/u.jpg", "pics/Sub/b.jpg", "pics/Sub/thumbs/s.jpg" })
        tree.makeFile(name);
    // Gives each folder below "pics" a second name: "alias/thumbs" and "pics/thumbs" are the same
    // folder. Comparing path texts would not see that.
    tree.makeSymlink(tree.path("pics"), "alias");
    c.Arrange(tree);
    std::vector<std::string> skipped;
    for (const std::string& dir : c.Skipped)
        skipped.push_back(tree.path(dir));
    FileSearch find;
    find.setWalkThreads(threads);
    find.setSkippedDirectories(skipped);
    find.setSkipMarker(c.Marker);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.path(c.Start));
    find.search();
    // The root taken off is the start as given. With a start of "alias" the found paths have to
    // begin with "alias"; a path resolved to "pics" would come out with a "?" and fail.
    EXPECT_EQ(relativeFound(find, tree.path(c.Start)), c.Found);
}

// The start is exempt from both rules: it is searched although it is listed as skipped or holds
// the marker. A marker counts only as a file, so a folder called ".mark" leaves "thumbs" in the
// result.
const IdentityCase IdentityCases[] = {
    { "AFolderNamedThroughALink", [](const ScratchDir&) {}, "pics", { "alias/thumbs" }, "",
        { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg" } },
    { "AStartNamedThroughALink", [](const ScratchDir&) {}, "alias", { "pics/Sub/thumbs" }, "",
        { "a.jpg", "Sub/b.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
    { "TheStartItself", [](const ScratchDir&) {}, "pics", { "pics", "alias" }, "",
        { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
    { "FoldersHoldingTheMarker",
        [](const ScratchDir& tree) {
            // The marker shuts out everything beneath its folder: "thumbs/deeper/u.jpg" is lost
            // too, although "deeper" holds no marker itself.
            tree.makeFile("pics/thumbs/.mark");
            tree.makeFile("pics/Sub/thumbs/.mark");
        },
        "pics", {}, ".mark", { "a.jpg", "Sub/b.jpg" } },
    { "AStartHoldingTheMarker", [](const ScratchDir& tree) { tree.makeFile("pics/.mark"); }, "pics", {}, ".mark",
        { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
    { "AMarkerThatIsAFolder", [](const ScratchDir& tree) { tree.makeDir("pics/thumbs/.mark"); }, "pics", {}, ".mark",
        { "a.jpg", "Sub/b.jpg", "Sub/thumbs/s.jpg", "thumbs/t.jpg", "thumbs/deeper/u.jpg" } },
};

// Pairs each of the six cases with one and with two threads, which makes twelve tests.
INSTANTIATE_TEST_SUITE_P(Cases, FileSearchSkipIdentityTest,
    testing::Combine(testing::ValuesIn(IdentityCases), testing::Values(1u, 2u)),
    [](const testing::TestParamInfo<std::tuple<IdentityCase, unsigned>>& paramInfo) {
        // The thread count has to be part of the name, since a case appears twice and test names
        // must be unique within a suite.
        return std::string(std::get<0>(paramInfo.param).Name)
            + (std::get<1>(paramInfo.param) == 1 ? "_OneThread" : "_TwoThreads");
    });

TEST(FileSearchSizes, WithoutSizesAFileKeepsItsIdentityAndALinkItsSize)
{
    ScratchDir tree;
    tree.makeFile("a.jpg", 300);
    tree.makeSymlink(tree.path("a.jpg"), "link.jpg");
    struct stat image { };
    // stat follows links, so these numbers are those of the file that both found entries lead to.
    ASSERT_EQ(stat(tree.path("a.jpg").c_str(), &image), 0);
    FileSearch find;
    find.setWantSizes(false);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.root());
    find.search();
    // Stops the test here if an entry is absent, since the checks below use the indexes 0 and 1.
    ASSERT_EQ(find.foundCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(find.foundInfo(i).Device, static_cast<std::uint64_t>(image.st_dev));
        EXPECT_EQ(find.foundInfo(i).Inode, static_cast<std::uint64_t>(image.st_ino));
    }
    EXPECT_EQ(find.foundInfo(0).Size, -1); // listed as a regular file: not looked up
    EXPECT_EQ(find.foundInfo(1).Size, 300); // a link is always followed to its file
    // What a link leads to may change: its readers are told it is one.
    EXPECT_FALSE(find.foundInfo(0).Link);
    EXPECT_TRUE(find.foundInfo(1).Link);
}

TEST(FileSearchSizes, ALinkToAnotherFileSystemHasItsDeviceAndItsNeighboursKeepTheirs)
{
    ScratchDir tree;
    // Lies outside the scratch tree, so the test removes it itself. The process id keeps tests
    // running at the same time from sharing the file.
    const std::string outside = "/dev/shm/lumigal-device-" + std::to_string(getpid()) + ".jpg";
    std::FILE* made = std::fopen(outside.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    struct stat other { };
    struct stat here { };
    ASSERT_EQ(stat(outside.c_str(), &other), 0);
    tree.makeFile("one/a.jpg", 1);
    ASSERT_EQ(stat(tree.path("one/a.jpg").c_str(), &here), 0);
    // With both files on one device a mixed-up device number could not be noticed, so there is
    // nothing to test. The file is removed first because GTEST_SKIP returns from the function.
    if (other.st_dev == here.st_dev) {
        unlink(outside.c_str());
        GTEST_SKIP() << "/dev/shm is on the tree's file system here";
    }
    // This link is listed between two ordinary files, and the one in "two" after an ordinary file.
    // A device number carried over from a link to its neighbour, or from a neighbour to a link,
    // would show up below.
    tree.makeSymlink(outside, "one/b.jpg");
    tree.makeFile("one/c.jpg", 1);
    tree.makeFile("two/d.jpg", 1);
    tree.makeSymlink(outside, "two/e.jpg");
    for (const unsigned threads : { 1u, 2u }) {
        FileSearch find;
        find.setWalkThreads(threads);
        find.setFilePattern("*.jpg");
        find.setSingleStartDir(tree.root());
        find.search();
        ASSERT_EQ(find.foundCount(), 5u);
        for (std::size_t i = 0; i < find.foundCount(); ++i) {
            struct stat file { };
            // Follows links, so the expected device of "one/b.jpg" is that of its target and not
            // that of the tree.
            ASSERT_EQ(stat(find.foundFile(i).c_str(), &file), 0);
            EXPECT_EQ(find.foundInfo(i).Device, static_cast<std::uint64_t>(file.st_dev))
                << find.foundFile(i) << " on " << threads << " threads";
        }
    }
    unlink(outside.c_str());
}

TEST(FileSearchTimes, TimesAreKeptOnlyWhenAskedForAlsoWithoutSizesAndOnEveryThread)
{
    ScratchDir tree;
    tree.makeFile("a.jpg", 10);
    tree.makeFile("one/b.jpg", 20);
    tree.makeFile("two/c.jpg", 30);
    tree.makeSymlink(tree.path("a.jpg"), "two/link.jpg");
    // The first entry is the access time and the second the modification time; only the second is
    // checked. Its nanosecond part shows whether the fraction survives.
    const timespec times[2] = { { 1000, 5 }, { 1700000000, 123456789 } };
    ASSERT_EQ(utimensat(AT_FDCWD, tree.path("a.jpg").c_str(), times, 0), 0);
    for (const unsigned threads : { 1u, 2u }) {
        FileSearch find;
        find.setWantSizes(false);
        find.setWantTimes(true);
        find.setWalkThreads(threads);
        find.setFilePattern("*.jpg");
        find.setSingleStartDir(tree.root());
        find.search();
        ASSERT_EQ(find.foundCount(), 4u);
        for (std::size_t i = 0; i < find.foundCount(); ++i) {
            struct stat file { };
            ASSERT_EQ(stat(find.foundFile(i).c_str(), &file), 0);
            // The LL factor makes this a 64-bit product; a present-day time in nanoseconds, about
            // 1.7 * 10^18, fits with room to spare.
            EXPECT_EQ(find.foundInfo(i).ModifiedNs, file.st_mtim.tv_sec * 1000000000LL + file.st_mtim.tv_nsec)
                << find.foundFile(i) << " on " << threads << " threads";
            // The file was looked up anyway, so its size is known too.
            EXPECT_EQ(find.foundInfo(i).Size, static_cast<std::int64_t>(file.st_size));
        }
        // Entry 0 is "a.jpg", the only file directly in the start: 1700000000 seconds and
        // 123456789 nanoseconds join to this number.
        EXPECT_EQ(find.foundInfo(0).ModifiedNs, 1700000000123456789LL);
        find.setWantTimes(false);
        // Searching again with the same object must replace the earlier result. If the new entries
        // were appended, entry 0 would still show the old time.
        find.search();
        EXPECT_EQ(find.foundInfo(0).ModifiedNs, 0);
    }
}

// Trees that branch at different depths: a walk shared between threads splits where the tree
// first branches and must still give exactly what one thread finds.
struct ThreadsCase {
    const char* Name;
    std::function<void(const ScratchDir&)> Arrange;
    // Keeps the comparison between thread counts from passing when all the walks lose the same
    // files.
    std::size_t Found;
};

class FileSearchThreadsTest : public testing::TestWithParam<ThreadsCase> { };

TEST_P(FileSearchThreadsTest, SharedWalkGivesTheOrderOfASingleOne)
{
    const ThreadsCase& c = GetParam();
    ScratchDir tree;
    c.Arrange(tree);
    // Turns each found file into one line of path, size and link mark, so that comparing two
    // vectors checks order and details together. A link of 10 bytes would end in " 10 link".
    const auto walk = [&](unsigned threads) {
        FileSearch find;
        find.setWalkThreads(threads);
        find.setSkipMarker(".mark");
        find.setFilePattern("*.jpg;*.gif;*.png;*.jpeg");
        find.setSingleStartDir(tree.root());
        find.search();
        std::vector<std::string> found;
        for (std::size_t i = 0; i < find.foundCount(); ++i)
            found.push_back(std::string(find.foundFile(i))
                                .append(" ")
                                .append(std::to_string(find.foundInfo(i).Size))
                                .append(find.foundInfo(i).Link ? " link" : ""));
        return found;
    };
    const std::vector<std::string> single = walk(1);
    // Checked before the shared walks, so that they are measured against a list of the right
    // length.
    ASSERT_EQ(single.size(), c.Found);
    EXPECT_EQ(walk(2), single);
    EXPECT_EQ(walk(3), single);
}

void makeFiles(const ScratchDir& tree, std::initializer_list<const char*> names)
{
    // The sizes count up from 1, so no two files of a call are alike and a size given to the wrong
    // file is noticed.
    std::uint64_t size = 1;
    for (const char* name : names)
        tree.makeFile(name, size++);
}

const ThreadsCase ThreadsCases[] = {
    { "BranchingAtTheStart",
        [](const ScratchDir& tree) {
            // Of these 17 files only ".hid/no.jpg" is left out: hidden files count, hidden folders
            // are not entered. The link to "b.jpg" and the bottom image bring the total to 18. The
            // link to a folder is not followed, and the dangling link gives nothing.
            makeFiles(tree,
                { "b.jpg", "B.JPG", "a.png", "Zeta/x.jpg", "zeta/y.jpg", "zeta/Y.jpg", ".hidden.jpg", ".hid/no.jpg",
                    "Alpha/.h.jpg", "Alpha/beta/Gamma/delta/d.jpg", "Alpha/beta/Gamma/delta/D.gif", "Alpha/beta/g.png",
                    "Alpha/Beta/c.jpg", "mid/_.jpg", "mid/~.jpg", "mid/0.jpg", "ZZ/one.JPEG" });
            tree.makeSymlink(tree.path("Alpha"), "link-to-dir");
            tree.makeSymlink(tree.path("b.jpg"), "Alpha/beta/link.jpg");
            tree.makeSymlink(tree.path("missing.jpg"), "mid/dangling.jpg");
            std::string deep = "deep";
            // Appends "/level" and "/Level" in turn, 40 folders below "deep", so one branch is
            // much longer than the others.
            for (int level = 0; level < 40; ++level)
                deep += level % 2 ? "/Level" : "/level";
            tree.makeFile(deep + "/bottom.png");
        },
        18 },
    { "EverythingUnderOneTopFolder",
        [](const ScratchDir& tree) {
            // Nine of these names are images outside the hidden folder. The marker in "2021" takes
            // away "deeper/f.gif", and the link to "top.jpg" adds one, which leaves 8.
            makeFiles(tree,
                { "top.jpg", "photos/p.jpg", "photos/2019/a.jpg", "photos/2019/Jan/b.jpg", "photos/2019/jan/c.png",
                    "photos/2020/d.jpg", "photos/2020/e.txt", "photos/2021/deeper/f.gif", "photos/.hid/no.jpg",
                    "photos/2021/.mark", "photos/2022/g.jpg" });
            tree.makeSymlink(tree.path("photos/2019"), "photos/0-link-to-dir");
            tree.makeSymlink(tree.path("top.jpg"), "photos/2020/link.jpg");
        },
        8 },
    { "ASingleChainThatBranchesDeepDown",
        [](const ScratchDir& tree) {
            // The visible folders form a single chain down to "e", where "x", "Y" and "y" part.
            // "Y" and "y" differ only in case, so their order rests on the tie-break.
            makeFiles(tree,
                { "a/1.jpg", "a/b/2.jpg", "a/b/.hid/no.jpg", "a/b/c/3.jpg", "a/b/c/d/e/4.jpg", "a/b/c/d/e/x/5.jpg",
                    "a/b/c/d/e/Y/6.jpg", "a/b/c/d/e/y/7.jpg", "a/b/c/d/e/y/z/8.jpg", "a/b/c/d/e/y/z/9.gif" });
            tree.makeSymlink(tree.path("a/b/c/d/e"), "a/b/c/link-to-dir");
        },
        9 },
    { "AChainWithoutBranches",
        [](const ScratchDir& tree) {
            makeFiles(tree, { "a/b/c/1.jpg", "a/b/c/d/e/f/2.jpg", "a/b/c/d/e/f/3.png" });
        },
        3 },
    { "AChainEndingInASkippedFolder",
        [](const ScratchDir& tree) {
            // The marker in "a/b" also hides "a/b/c", so only "0.jpg" and "a/1.jpg" remain.
            makeFiles(tree, { "0.jpg", "a/1.jpg", "a/b/.mark", "a/b/2.jpg", "a/b/c/3.jpg" });
        },
        2 },
    { "ASkippedFolderWhereTheChainBranches",
        [](const ScratchDir& tree) {
            // One of the three branches below "a" is shut out by its marker; the images 1, 3, 4
            // and 5 remain.
            makeFiles(tree, { "a/1.jpg", "a/b/.mark", "a/b/2.jpg", "a/c/3.jpg", "a/d/4.jpg", "a/d/e/5.jpg" });
        },
        4 },
    { "NothingButEmptyFolders", [](const ScratchDir& tree) { tree.makeDir("a/b/c"); }, 0 },
};

INSTANTIATE_TEST_SUITE_P(Trees, FileSearchThreadsTest, testing::ValuesIn(ThreadsCases),
    [](const testing::TestParamInfo<ThreadsCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
