/*
 * Checks the search from its string parts up to the directory walk: splitting and joining lists,
 * matching wildcards, ordering names, and finding files. The walk tests share a fixture that
 * builds a small tree of ordinary, hidden, linked and special entries, and they compare the found
 * paths relative to its root. A search changes the process's current directory, so several tests
 * check that directory afterwards or set it first.
 */
#include "TestFixtures.h"

#include "common/PathRules.h"
#include "search/BrkApart.h"
#include "search/FileFind.h"
#include "search/Wildcard.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumigal;
using lumigal::test::TempTree;

namespace {

// Runs one split at ";" on a fresh object: the settings and the text go into its fields first,
// since Split reads them and leaves the items in StringList.
std::vector<std::string> Split(const std::string& text, bool allowEmpty)
{
    TBrkApart brk;
    brk.BreakString = ";";
    brk.AllowEmptyString = allowEmpty;
    brk.BaseString = text;
    brk.Split();
    return brk.StringList;
}

TEST(BrkApart, SplitDropsEmptyItemsUnlessAllowed)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a;;b", false), (V { "a", "b" }));
    EXPECT_EQ(Split(";a;", false), (V { "a" }));
    EXPECT_EQ(Split("", false), V {});
    EXPECT_EQ(Split("a;;b", true), (V { "a", "", "b" }));
    // With empty items allowed, a text with n separators gives n + 1 items, so a trailing
    // separator adds an empty one and an empty text still gives one.
    EXPECT_EQ(Split("a;", true), (V { "a", "" }));
    EXPECT_EQ(Split("", true), (V { "" }));
}

TEST(BrkApart, JoinKeepsTheFirstItemAndLongSeparators)
{
    TBrkApart brk;
    brk.BreakString = "--";
    brk.StringList = { "", "a", "", "b" };
    brk.Join();
    // The empty first item is kept, which yields the leading "--", while the empty third item is
    // dropped. Once empty items are allowed the third one counts too, and "a" and "b" stand four
    // dashes apart.
    EXPECT_EQ(brk.BaseString, "--a--b");
    brk.AllowEmptyString = true;
    brk.Join();
    EXPECT_EQ(brk.BaseString, "--a----b");
    brk.BaseString = "x--y";
    brk.Split();
    EXPECT_EQ(brk.StringList, (std::vector<std::string> { "x", "y" }));
}

TEST(Wildcard, MatchesWholeNamesWithoutRegardToAsciiCase)
{
    EXPECT_TRUE(WildcardMatch("*.jpg", "Beach.JPG"));
    EXPECT_TRUE(WildcardMatch("*.jpg", ".jpg"));
    EXPECT_FALSE(WildcardMatch("*.jpg", "a.jpeg"));
    EXPECT_FALSE(WildcardMatch("*.jpg", "a.jpg.txt"));
    EXPECT_TRUE(WildcardMatch("a?c*", "abcdef"));
    EXPECT_FALSE(WildcardMatch("a?c", "ac"));
    EXPECT_TRUE(WildcardMatch("*", ""));
    // The stars take "xx", "xx" and "xxb", so a later "b" may be swallowed on the way to the final
    // "c".
    EXPECT_TRUE(WildcardMatch("*a*b*c", "xxaxxbxxbc"));
    EXPECT_FALSE(WildcardMatch("*.jpg", "\xC3\xBC.JPG\xC3\xBC"));
    // The two letters differ in their second byte, 0xBC against 0x9C, and bytes outside ASCII are
    // compared as they are.
    EXPECT_FALSE(WildcardMatch("\xC3\xBC*", "\xC3\x9C")); // only ASCII letters fold
}

TEST(Wildcard, ListingOrderFoldsCaseAndBreaksTiesByBytes)
{
    // The names are picked for the ties and borders: "A" and "a" differ only in case, "-" sorts
    // just before ".", and "_" (0x5F) lies between "Z" (0x5A) and "z" (0x7A), so its place after
    // "Z" shows that letters compare as upper case.
    std::vector<std::string> names { "b", "_x", "B", "a.jpg", "A", "a", "Z", "a-b" };
    std::sort(
        names.begin(), names.end(), [](const std::string& l, const std::string& r) { return ListingOrderLess(l, r); });
    EXPECT_EQ(names, (std::vector<std::string> { "A", "a", "a-b", "a.jpg", "B", "b", "Z", "_x" }));
}

TEST(FileFind, ListPropertiesDropEmptyItemsAndNormaliseDirectories)
{
    TFileFind find;
    find.SetFilePattern(";*.jpg");
    EXPECT_EQ(find.FilePattern(), "*.jpg");
    find.SetFilePattern("*.jpg;;*.gif;");
    EXPECT_EQ(find.PatternList(), (std::vector<std::string> { "*.jpg", "*.gif" }));
    find.SetStartDir("/a/;/;//;/b//;/c");
    // Each item loses one trailing separator and repeated directories stay: "/" and "//" both
    // become "/", and "/b//" keeps one separator.
    EXPECT_EQ(find.StartDirList(), (std::vector<std::string> { "/a", "/", "/", "/b/", "/c" }));
    find.SetStartDir("/pics;old");
    EXPECT_EQ(find.StartDirList().size(), 2u);
    // Taken as one directory, so the ";" belongs to its name, where SetStartDir above made two
    // items of it.
    find.SetSingleStartDir("/pics;old/");
    EXPECT_EQ(find.StartDir(), "/pics;old");
}

TEST(FileFind, LangTypeChoosesTheProgramWideMessage)
{
    TFileFind find;
    // The message is static and follows the language assigned last by whichever object, so the
    // order of these steps matters: constructing a second object undoes the English set through
    // the first.
    EXPECT_EQ(TFileFind::OutOfResourcesMessage(), "Trop de fichiers");
    find.SetLangType(TLangType::ltEnglish);
    TFileFind other;
    EXPECT_EQ(TFileFind::OutOfResourcesMessage(), "Trop de fichiers"); // construction assigns French
    find.SetLangType(TLangType::ltEnglish);
    EXPECT_EQ(TFileFind::OutOfResourcesMessage(), "Too much files");
}

// A tree whose entries each test one rule of the walk. Adding or renaming an entry here changes
// the expected lists, the slice bounds and the positional indexes in the tests below.
class FileFindTree : public testing::Test {
protected:
    void SetUp() override
    {
        tree.File("b.jpg", 1234);
        tree.File("Sub/d.jpg", 5);
        tree.File("a.JPG", 7);
        tree.File("c.gif");
        tree.File("x.jpg/inner.jpg"); // a folder named like a match is no file
        tree.File(".hidden.jpg");
        tree.File(".hid/e.jpg");
        tree.File("_under.jpg");
        tree.File("notes.txt");
        tree.Symlink("Sub", "link-to-sub");
        tree.Symlink("b.jpg", "link.jpg");
        tree.Symlink("nowhere.jpg", "dangling.jpg");
        // The name matches "*.jpg", yet no expected list holds it, since a FIFO is not a regular
        // file.
        ASSERT_EQ(mkfifo(tree.Path("fifo.jpg").c_str(), 0600), 0);
    }

    // Cuts the root off each path and keeps the "/" after it. A path that does not begin with the
    // root gets a "?" in front, so that it shows up in the comparison instead of being cut
    // wrongly.
    std::vector<std::string> Found(const TFileFind& find) const
    {
        std::vector<std::string> relative;
        for (const std::string& path : find.FoundFiles())
            relative.push_back(
                path.substr(0, tree.Root().size()) == tree.Root() ? path.substr(tree.Root().size()) : "?" + path);
        return relative;
    }

    TempTree tree;
};

TEST_F(FileFindTree, WalksPatternByPatternInPreOrder)
{
    TFileFind find;
    find.SetFilePattern("*.jpg;*.gif");
    find.SetStartDir(tree.Root() + "/");
    find.Search();
    // For each pattern, the files of a folder come before those of its subfolders, both in listing
    // order. Missing on purpose are the file in the hidden folder ".hid", whatever lies behind the
    // folder link "link-to-sub", the dangling link and the FIFO; the hidden file and the link to a
    // file are listed.
    EXPECT_EQ(Found(find),
        (std::vector<std::string> { "/.hidden.jpg", "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg", "/Sub/d.jpg",
            "/x.jpg/inner.jpg", "/c.gif" }));
    EXPECT_EQ(paths::CurrentDirectory(), tree.Root());
    // Slices are half-open ranges of the result list: seven paths for "*.jpg" give 0 to 7, and the
    // single "*.gif" path gives 7 to 8.
    EXPECT_EQ(find.PatternSlice(0).Begin, 0u);
    EXPECT_EQ(find.PatternSlice(0).End, 7u);
    EXPECT_EQ(find.PatternSlice(1).End, 8u);
    // Sizes come from the walk; a link counts as the file it leads to.
    EXPECT_EQ(find.FoundFileInfos()[2].Size, 1234);
    EXPECT_EQ(find.FoundFileInfos()[3].Size, 1234);
    EXPECT_EQ(find.FoundFileInfos()[3].Inode, find.FoundFileInfos()[2].Inode);
    // RelOffset is the position in the full path at which the part below the start directory
    // begins.
    EXPECT_EQ(find.FoundFiles()[5].substr(find.FoundFileInfos()[5].RelOffset), "Sub/d.jpg");
}

TEST_F(FileFindTree, WithoutRecursionListsOnlyTheStartDirectory)
{
    TFileFind find;
    find.Recursive = false;
    // Matching ignores case, so both patterns match the same five files, and the second half of
    // the list repeats the first.
    find.SetFilePattern("*.jpg;*.JPG");
    find.SetStartDir(tree.Root());
    find.Search();
    // Overlapping patterns list a file once per pattern.
    EXPECT_EQ(Found(find),
        (std::vector<std::string> { "/.hidden.jpg", "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg", "/.hidden.jpg",
            "/a.JPG", "/b.jpg", "/link.jpg", "/_under.jpg" }));
}

TEST_F(FileFindTree, KeepsTheStartDirectoryAsSpelledAndResolvesOnlyRelativeOnes)
{
    // A link to a folder is not followed during the walk, but as a start directory it is entered,
    // and the results keep the link's name instead of "Sub".
    tree.Symlink(tree.Root() + "/Sub", "alias");
    TFileFind find;
    find.SetFilePattern("*.jpg");
    find.SetStartDir(tree.Path("alias"));
    find.Search();
    EXPECT_EQ(Found(find), (std::vector<std::string> { "/alias/d.jpg" }));

    // The relative start directory below is resolved against the current directory, which
    // therefore has to be the root first.
    ASSERT_EQ(chdir(tree.Root().c_str()), 0);
    find.SetStartDir("Sub");
    find.Search();
    EXPECT_EQ(Found(find), (std::vector<std::string> { "/Sub/d.jpg" }));
    EXPECT_EQ(paths::CurrentDirectory(), tree.Path("Sub"));
}

TEST_F(FileFindTree, SeveralStartDirectoriesComeInTheirOrderAndASecondSearchReplacesTheFirst)
{
    TFileFind find;
    find.SetFilePattern("*.jpg");
    find.SetStartDir(tree.Path("x.jpg") + ";" + tree.Path("Sub"));
    find.Search();
    EXPECT_EQ(Found(find), (std::vector<std::string> { "/x.jpg/inner.jpg", "/Sub/d.jpg" }));
    // The start directories are entered one after another, so the process ends up in the last one.
    EXPECT_EQ(paths::CurrentDirectory(), tree.Path("Sub"));
    find.SetStartDir(tree.Path("Sub"));
    find.Search();
    EXPECT_EQ(Found(find), (std::vector<std::string> { "/Sub/d.jpg" }));
}

TEST_F(FileFindTree, EmptyPatternStillEntersAndEmptyStartDirTouchesNothing)
{
    TFileFind find;
    // No pattern is set yet: nothing can be found, but the search still changes into the start
    // directory.
    find.SetStartDir(tree.Path("Sub"));
    find.Search();
    EXPECT_TRUE(find.FoundFiles().empty());
    EXPECT_EQ(paths::CurrentDirectory(), tree.Path("Sub"));

    // Moves away from "Sub" first, so that the last check can tell whether a search with an empty
    // start directory changed the current one.
    ASSERT_EQ(chdir(tree.Root().c_str()), 0);
    find.SetFilePattern("*.jpg");
    find.SetStartDir("");
    find.Search();
    EXPECT_TRUE(find.FoundFiles().empty());
    EXPECT_EQ(paths::CurrentDirectory(), tree.Root());
}

TEST_F(FileFindTree, MissingStartDirectoryKeepsEarlierResultsAndNamesTheFailure)
{
    TFileFind find;
    find.SetFilePattern("*.jpg");
    // The good directory comes first, so the failure happens after results exist; they and the
    // current directory must both survive the exception.
    find.SetStartDir(tree.Path("Sub") + ";" + tree.Path("missing"));
    try {
        find.Search();
        FAIL() << "no error";
    } catch (const EFileFindChDir& error) {
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos);
    }
    EXPECT_EQ(Found(find), (std::vector<std::string> { "/Sub/d.jpg" }));
    EXPECT_EQ(paths::CurrentDirectory(), tree.Path("Sub"));
}

TEST_F(FileFindTree, SubdirectoryThatCannotBeOpenedEndsTheSearchWithItsName)
{
    // Permissions do not stop root, so run out of file descriptors instead: the walk holds one
    // per level, and the limit lets it reach only the first levels.
    tree.Dir("Sub/L1/L2/L3/L4/L5");
    // The count includes the descriptor that the iterator itself holds while reading and closes
    // afterwards. A limit of open + 2 thus leaves about three free, fewer than the six levels from
    // "Sub" down to "L5" need.
    std::size_t open = 0;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++open;
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit tight = previous;
    tight.rlim_cur = open + 2;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    TFileFind find;
    find.SetFilePattern("*.jpg");
    find.SetStartDir(tree.Root());
    std::string message = "no error";
    try {
        find.Search();
    } catch (const IoError& error) {
        message = error.what();
    }
    // The old limit comes back before the checks, because it applies to the whole process and so
    // to the tests that follow.
    setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_NE(message.find("Cannot enter directory \"" + tree.Root() + "/"), std::string::npos) << message;
    EXPECT_NE(message.find("Too many open files"), std::string::npos) << message;
}

TEST(FileFindRoot, FilesInTheRootHaveASingleSeparator)
{
    TFileFind find;
    // Keeps the test from walking the whole file system.
    find.Recursive = false;
    find.SetFilePattern("*");
    find.SetStartDir("/");
    find.Search();
    if (find.FoundFiles().empty())
        GTEST_SKIP() << "no file in the root directory";
    for (const std::string& path : find.FoundFiles()) {
        // The last "/" is at position 0, so it is the only one: the root already ends in a
        // separator and must not get a second. For the same reason the relative part starts at
        // offset 1.
        EXPECT_EQ(path.rfind('/'), 0u) << path;
    }
    EXPECT_EQ(find.FoundFileInfos().front().RelOffset, 1u);
}

} // namespace
