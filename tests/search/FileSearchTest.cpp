// SPDX-License-Identifier: MIT
#include "ScratchDir.h"

#include "common/PathRules.h"
#include "search/FileSearch.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <exception>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace lumigal;
using lumigal::test::ScratchDir;

namespace {

// The full path of every file found, in order.
std::vector<std::string> foundPaths(const FileSearch& find)
{
    // The index runs across the patterns, so the files of the first pattern come before those of
    // the second.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < find.foundCount(); ++i)
        paths.push_back(find.foundFile(i));
    return paths;
}

TEST(FileSearch, PatternListDropsEmptyItems)
{
    FileSearch find;
    // The pattern reads back without the empty item, so the text returned can differ from the text
    // that was set.
    find.setFilePattern(";*.jpg");
    EXPECT_EQ(find.filePattern(), "*.jpg");
    find.setFilePattern("*.jpg;;*.gif;");
    EXPECT_EQ(find.patternList(), (std::vector<std::string> { "*.jpg", "*.gif" }));
}

TEST(FileSearch, TooManyFilesIsASearchErrorInEnglish)
{
    const SearchLimitError limit;
    // Read through the base type, so that a handler for SearchError is known to get this message
    // too.
    const SearchError& error = limit;
    EXPECT_STREQ(error.what(), "Too much files");
}

// A tree of matches and near matches, built anew for each test; the tests rely on the indices that
// the walk's order gives its files, so a new matching file here shifts them.
class FileSearchTree : public testing::Test {
protected:
    void SetUp() override
    {
        tree.makeFile("b.jpg", 1234);
        tree.makeFile("Sub/d.jpg", 5);
        tree.makeFile("a.JPG", 7);
        tree.makeFile("c.gif");
        tree.makeFile("x.jpg/inner.jpg"); // a folder named like a match is no file
        tree.makeFile(".hidden.jpg");
        tree.makeFile(".hid/e.jpg");
        tree.makeFile("_under.jpg");
        tree.makeFile("notes.txt");
        // Links met during the walk are treated by what they lead to: the one to a folder is not
        // entered, the one to a file is listed, and the dangling one is left out.
        tree.makeSymlink("Sub", "link-to-sub");
        tree.makeSymlink("b.jpg", "link.jpg");
        tree.makeSymlink("nowhere.jpg", "dangling.jpg");
        // The name matches "*.jpg", but a pipe is not a regular file, so no expected list has it.
        ASSERT_EQ(mkfifo(tree.path("fifo.jpg").c_str(), 0600), 0);
        // The current directory is a folder apart from those searched, so a search that moved it
        // would be noticed.
        ASSERT_EQ(chdir(tree.makeDir("elsewhere").c_str()), 0);
    }

    std::vector<std::string> foundNames(const FileSearch& find) const
    {
        // Cuts the root but keeps the slash after it, as in "/b.jpg". A path outside the tree gets
        // a "?" in front, so that it can't pass for an expected name.
        std::vector<std::string> relative;
        for (const std::string& path : foundPaths(find))
            relative.push_back(
                path.substr(0, tree.root().size()) == tree.root() ? path.substr(tree.root().size()) : "?" + path);
        return relative;
    }

    ScratchDir tree;
};

TEST_F(FileSearchTree, WalksPatternByPatternInPreOrder)
{
    FileSearch find;
    find.setFilePattern("*.jpg;*.gif");
    // The slash at the end must not show up as a double separator in the paths found.
    find.setSingleStartDir(tree.root() + "/");
    find.search();
    // A folder's files come before its subfolders, and c.gif is last because its pattern is
    // second. Names sort as if in upper case: "_" (0x5F) follows "L" (0x4C), so _under.jpg comes
    // after link.jpg. The hidden file is listed, but the hidden folder .hid is not entered.
    EXPECT_EQ(foundNames(find),
        (std::vector<std::string> { "/.hidden.jpg", "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg", "/Sub/d.jpg",
            "/x.jpg/inner.jpg", "/c.gif" }));
    // The search never changes the current directory.
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));
    // A slice runs from Begin up to, but not including, End: 0 to 7 for the seven "*.jpg" files,
    // then 7 to 8 for c.gif.
    EXPECT_EQ(find.patternSlice(0).Begin, 0u);
    EXPECT_EQ(find.patternSlice(0).End, 7u);
    EXPECT_EQ(find.patternSlice(1).End, 8u);
    // Sizes come from the walk; a link counts as the file it leads to.
    EXPECT_EQ(find.foundInfo(2).Size, 1234);
    EXPECT_EQ(find.foundInfo(3).Size, 1234);
    EXPECT_EQ(find.foundInfo(3).Inode, find.foundInfo(2).Inode);
    // RelOffset points past the start directory and its separator, so the rest of the path has no
    // leading slash.
    EXPECT_EQ(find.foundFile(5).substr(find.foundInfo(5).RelOffset), "Sub/d.jpg");
    std::string relative;
    find.appendRelativePath(5, relative);
    EXPECT_EQ(relative, "Sub/d.jpg");
}

TEST_F(FileSearchTree, TellsEachFoundFilesNameAndWhetherTwoShareAFolder)
{
    FileSearch find;
    find.setFilePattern("*.jpg;*.gif");
    find.setSingleStartDir(tree.root());
    find.search();
    // Pins down which file index 5 is before the checks below use it; at() throws if fewer files
    // were found.
    ASSERT_EQ(foundNames(find).at(5), "/Sub/d.jpg");
    EXPECT_EQ(find.foundName(5), "d.jpg");
    EXPECT_EQ(find.foundName(7), "c.gif");
    EXPECT_EQ(find.foundName(6), "inner.jpg");
    // The start directory's files share one folder, also across patterns; its subfolders differ.
    EXPECT_EQ(find.foundFolder(0), find.foundFolder(4));
    EXPECT_EQ(find.foundFolder(0), find.foundFolder(7));
    EXPECT_NE(find.foundFolder(4), find.foundFolder(5));
    EXPECT_NE(find.foundFolder(5), find.foundFolder(6));
}

// A run with captions learns from the walk which folders hold caption files, so that it lists
// again only those.
TEST_F(FileSearchTree, NotesWhichFoldersHoldCaptionFilesOnlyWhenAsked)
{
    tree.makeFile("Sub/d.txt");
    tree.makeFile("x.jpg/inner.TXT");
    // The second round shows that without the request the answer is false even for folders that do
    // hold a caption file.
    for (const bool note : { true, false }) {
        FileSearch find;
        find.setFilePattern("*.jpg");
        find.setSingleStartDir(tree.root());
        find.setNoteTextFiles(note);
        find.search();
        ASSERT_EQ(foundNames(find).at(5), "/Sub/d.jpg");
        ASSERT_EQ(foundNames(find).at(6), "/x.jpg/inner.jpg");
        EXPECT_EQ(find.foundFolderHoldsText(5), note) << note;
        // The start directory holds notes.txt; a name ending in ".TXT" is no caption file.
        EXPECT_EQ(find.foundFolderHoldsText(0), note) << note;
        EXPECT_FALSE(find.foundFolderHoldsText(6)) << note;
    }
}

TEST_F(FileSearchTree, APatternListIsSearchedInItsOrderEachPatternTakenWhole)
{
    tree.makeFile("semi;colon.gif");
    FileSearch find;
    // Unlike setFilePattern, this neither splits at ";" nor drops the empty pattern, so positions
    // in the list stay those of the caller.
    find.setPatternList({ "*.gif", "*;colon.gif", "*.txt", "", "*.JPG" });
    EXPECT_EQ(find.patternList().size(), 5u);
    find.setSingleStartDir(tree.root());
    find.setRecursive(false);
    find.search();
    // semi;colon.gif matches the first two patterns and is listed for both. "*.JPG" finds the .jpg
    // files too, as case is ignored.
    EXPECT_EQ(foundNames(find),
        (std::vector<std::string> { "/c.gif", "/semi;colon.gif", "/semi;colon.gif", "/notes.txt", "/.hidden.jpg",
            "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg" }));
    // Slice i is pattern i of the list, an empty pattern's slice too.
    const auto slice = [&](std::size_t i) {
        return std::pair { find.patternSlice(i).Begin, find.patternSlice(i).End };
    };
    EXPECT_EQ(slice(0), (std::pair<std::size_t, std::size_t> { 0, 2 }));
    EXPECT_EQ(slice(1), (std::pair<std::size_t, std::size_t> { 2, 3 }));
    EXPECT_EQ(slice(2), (std::pair<std::size_t, std::size_t> { 3, 4 }));
    // The empty pattern finds nothing, but its slice still sits where the previous one ended, at
    // 4, and the next begins there.
    EXPECT_EQ(slice(3), (std::pair<std::size_t, std::size_t> { 4, 4 }));
    EXPECT_EQ(slice(4), (std::pair<std::size_t, std::size_t> { 4, 9 }));
}

TEST(FileSearchListing, NamesThatDifferOnlyInCaseComeInTheOrderOfTheirBytes)
{
    ScratchDir tree;
    for (const char* name : { "img.jpg", "IMG.jpg", "img.JPG", "Img.jpg", "iMg.jpg", "IMG.JPG" })
        tree.makeFile(name);
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.root());
    find.search();
    std::vector<std::string> names;
    for (const std::string& path : foundPaths(find))
        names.push_back(path.substr(tree.root().size() + 1));
    // These names are equal when case is ignored, so their bytes decide: upper case comes before
    // lower case, at the first character that differs. Without this rule their order would depend
    // on how the file system lists them.
    EXPECT_EQ(names, (std::vector<std::string> { "IMG.JPG", "IMG.jpg", "Img.jpg", "iMg.jpg", "img.JPG", "img.jpg" }));
}

TEST(FileSearchListing, MoreThanThirtyTwoPatternsKeepEveryPattern)
{
    ScratchDir tree;
    std::string patterns;
    std::vector<std::string> expected;
    // Forty patterns go past what a 32-bit mask could number. The extensions also overlap at their
    // start: "*.e1" must not take f.e10, or the list would grow.
    for (int i = 0; i < 40; ++i) {
        const std::string ext = ".e" + std::to_string(i);
        // The last ";" leaves an empty item at the end, which setFilePattern drops.
        patterns += "*" + ext + ";";
        tree.makeFile("f" + ext);
        tree.makeFile("Sub/g" + ext);
        expected.push_back("f" + ext);
        expected.push_back("Sub/g" + ext);
    }
    FileSearch find;
    find.setFilePattern(patterns);
    find.setSingleStartDir(tree.root());
    find.search();
    std::vector<std::string> found;
    for (const std::string& path : foundPaths(find))
        found.push_back(path.substr(tree.root().size() + 1));
    EXPECT_EQ(found, expected);
}

TEST_F(FileSearchTree, WithoutRecursionListsOnlyTheStartDirectory)
{
    FileSearch find;
    find.setRecursive(false);
    // Both patterns match the same five files because case is ignored; the files in Sub and x.jpg
    // stay out.
    find.setFilePattern("*.jpg;*.JPG");
    find.setSingleStartDir(tree.root());
    find.search();
    // Overlapping patterns list a file once per pattern.
    EXPECT_EQ(foundNames(find),
        (std::vector<std::string> { "/.hidden.jpg", "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg", "/.hidden.jpg",
            "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg" }));
}

TEST_F(FileSearchTree, KeepsTheStartDirectoryAsSpelledAndResolvesOnlyRelativeOnes)
{
    // A link given as the start directory is entered, unlike one met during the walk, and the
    // paths keep its name "alias" instead of "Sub".
    tree.makeSymlink(tree.root() + "/Sub", "alias");
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.path("alias"));
    find.search();
    EXPECT_EQ(foundNames(find), (std::vector<std::string> { "/alias/d.jpg" }));

    ASSERT_EQ(chdir(tree.root().c_str()), 0);
    // A relative start directory is taken from the current directory, and the paths found are
    // absolute.
    find.setSingleStartDir("Sub");
    find.search();
    EXPECT_EQ(foundNames(find), (std::vector<std::string> { "/Sub/d.jpg" }));
    EXPECT_EQ(paths::currentDirectory(), tree.root());
}

TEST_F(FileSearchTree, ASecondSearchReplacesTheFirst)
{
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.path("x.jpg"));
    find.search();
    EXPECT_EQ(foundNames(find), (std::vector<std::string> { "/x.jpg/inner.jpg" }));
    // The same object is used again without any reset; the first result must not remain in front
    // of the second.
    find.setSingleStartDir(tree.path("Sub"));
    find.search();
    EXPECT_EQ(foundNames(find), (std::vector<std::string> { "/Sub/d.jpg" }));
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));
}

TEST_F(FileSearchTree, TakesTheStartDirectoryWholeWithoutItsTrailingSeparator)
{
    // A ";" separates patterns but is an ordinary character in the start directory.
    tree.makeFile("old;pics/e.jpg");
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.path("old;pics") + "/");
    find.search();
    EXPECT_EQ(foundNames(find), (std::vector<std::string> { "/old;pics/e.jpg" }));
}

TEST_F(FileSearchTree, EmptyPatternOrEmptyStartDirFindsNothingAndMovesNowhere)
{
    FileSearch find;
    // No pattern has been set yet, so nothing is found although Sub holds d.jpg.
    find.setSingleStartDir(tree.path("Sub"));
    find.search();
    EXPECT_EQ(find.foundCount(), 0u);
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));

    // The root holds files that match "*.jpg", so an empty start directory taken for the current
    // one would find them.
    ASSERT_EQ(chdir(tree.root().c_str()), 0);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir("");
    find.search();
    EXPECT_EQ(find.foundCount(), 0u);
    EXPECT_EQ(paths::currentDirectory(), tree.root());
}

TEST_F(FileSearchTree, MissingStartDirectoryNamesTheFailureAndStaysWhereItWas)
{
    FileSearch find;
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.path("Sub"));
    // This search succeeds and fills the result, so the count of 0 after the failure shows that
    // old results are cleared too.
    find.search();
    find.setSingleStartDir(tree.path("missing") + "/");
    try {
        find.search();
        FAIL() << "no error";
    } catch (const SearchDirectoryError& error) {
        // The folder is named without the slash it was given with, followed by the system's own
        // reason.
        EXPECT_EQ(std::string(error.what()),
            "Cannot enter directory \"" + tree.path("missing") + "\": No such file or directory");
    }
    EXPECT_EQ(find.foundCount(), 0u);
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));
}

TEST_F(FileSearchTree, SubdirectoryThatCannotBeOpenedEndsTheSearchWithItsName)
{
    // Permissions do not stop root, so run out of file descriptors instead: the limit leaves
    // room for the start directory alone.
    tree.makeDir("Sub/L1/L2/L3/L4/L5");
    // dup returns the lowest free descriptor. If that is 3, the limit becomes 4, which allows
    // descriptor 3 and no higher: one folder can be open, and opening a second fails.
    const int lowestFree = dup(0); // every lower descriptor is taken
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit tight = previous;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    FileSearch find;
    // One walker: a helper thread could not start under this limit either, and what is tested
    // here is the message of the folder that cannot be opened.
    find.setWalkThreads(1);
    find.setFilePattern("*.jpg");
    find.setSingleStartDir(tree.root());
    // The error is read only after the limit is lifted: the sanitizers' own checks need a
    // descriptor or two.
    std::exception_ptr failure;
    // Until the limit is restored, nothing here may leave the test early, or the tests after it
    // would run short of descriptors; hence the catch of everything.
    try {
        find.search();
    } catch (...) {
        failure = std::current_exception();
    }
    setrlimit(RLIMIT_NOFILE, &previous);
    // Stays as it is if the search did not fail, so the checks below then fail and print it.
    std::string message = "no error";
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const IoError& error) {
        message = error.what();
    }
    // The slash after the root shows that a folder below the start directory failed, not the start
    // directory itself.
    EXPECT_NE(message.find("Cannot enter directory \"" + tree.root() + "/"), std::string::npos) << message;
    EXPECT_NE(message.find("Too many open files"), std::string::npos) << message;
    EXPECT_EQ(paths::currentDirectory(), tree.path("elsewhere"));
}

TEST(FileSearchRoot, FilesInTheRootHaveASingleSeparator)
{
    FileSearch find;
    find.setRecursive(false);
    find.setFilePattern("*");
    find.setSingleStartDir("/");
    find.search();
    // A root directory without files is common, and the checks below need at least one.
    if (find.foundCount() == 0)
        GTEST_SKIP() << "no file in the root directory";
    for (const std::string& path : foundPaths(find)) {
        // The last slash is also the first character, so "/" was not joined to the name with a
        // second one.
        EXPECT_EQ(path.rfind('/'), 0u) << path;
    }
    // The start directory already ends in its separator here, so the relative part begins at 1,
    // right after it.
    EXPECT_EQ(find.foundInfo(0).RelOffset, 1u);
}

} // namespace
