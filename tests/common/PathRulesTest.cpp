// SPDX-License-Identifier: MIT
#include "common/PathRules.h"

#include <gtest/gtest.h>

using namespace lumigal::paths;

namespace {

// Pins down the path rules as plain text operations: the tests create no folders and compare
// returned strings and answers with fixed ones. Single tests cover trimming, containment, joining
// and normalizing, while two tables run the cutting of names and the prefixes between folders. The
// root recurs throughout because it already ends in its separator, and so needs its own handling
// in nearly every rule.
TEST(PathRules, NormalizeStartDirDropsOneTrailingSeparator)
{
    EXPECT_EQ(normalizeStartDir("/home/ann/Photos/"), "/home/ann/Photos");
    EXPECT_EQ(normalizeStartDir("/home/ann/Photos"), "/home/ann/Photos");
    // Dropping this separator would leave an empty string, which no longer names the root.
    EXPECT_EQ(normalizeStartDir("/"), "/");
    EXPECT_EQ(normalizeStartDir("//"), "/");
    // Only one goes, so a doubled separator leaves one behind.
    EXPECT_EQ(normalizeStartDir("/pics//"), "/pics/");
    EXPECT_EQ(normalizeStartDir(""), "");
}

TEST(PathRules, InsideNeedsTheSeparatorAfterTheDirectory)
{
    EXPECT_TRUE(isInsideDir("/pics/a.html", "/pics"));
    EXPECT_TRUE(isInsideDir("/pics/web/a.html", "/pics"));
    // The text starts with "/pics", but the next character is '2' and not a separator, so a bare
    // prefix comparison would be wrong.
    EXPECT_FALSE(isInsideDir("/pics2/a.html", "/pics"));
    EXPECT_FALSE(isInsideDir("/pics", "/pics"));
    EXPECT_FALSE(isInsideDir("a.html", "/pics"));
    // The root brings its own separator; looking for another after it would find 'a' and refuse
    // the path.
    EXPECT_TRUE(isInsideDir("/a.html", "/"));
    EXPECT_FALSE(isInsideDir("a.html", "/"));
}

TEST(PathRules, RelativeToDirCutsDirectoryAndSeparator)
{
    EXPECT_EQ(relativeToDir("/pics/web/a.html", "/pics"), "web/a.html");
    EXPECT_EQ(relativeToDir("/a.html", "/"), "a.html");
    // Adding a separator without looking would give "//a".
    EXPECT_EQ(joinPath("/", "a"), "/a");
    EXPECT_EQ(joinPath("/pics", "a"), "/pics/a");
}

TEST(PathRules, MakeAbsoluteNormalIsLexical)
{
    // "sub" is cancelled by ".." in the text alone, so it need not exist, and a link of that name
    // would not be followed.
    EXPECT_EQ(makeAbsoluteNormal("sub/../x/", "/home/ann"), "/home/ann/x");
    EXPECT_EQ(makeAbsoluteNormal("/a/./b//c/", "/ignored"), "/a/b/c");
    // There is nothing above the root, so the extra step up is dropped.
    EXPECT_EQ(makeAbsoluteNormal("..", "/"), "/");
    EXPECT_EQ(makeAbsoluteNormal(".", "/home"), "/home");
}

struct PiecesCase {
    const char* Name;
    const char* path;
    bool absolute;
    const char* fileName;
    // Empty when the path has no separator, but "/" for a file in the root; the two must stay
    // distinct.
    const char* parent;
    // Includes the dot. A name that starts with its only dot is all extension, as ".hidden" shows.
    const char* extension;
};

class PathPieces : public testing::TestWithParam<PiecesCase> { };

TEST_P(PathPieces, CutsAtTheLastSeparatorAndTheLastDotOfTheName)
{
    const PiecesCase& c = GetParam();
    EXPECT_EQ(isAbsolute(c.path), c.absolute);
    EXPECT_EQ(fileName(c.path), c.fileName);
    EXPECT_EQ(parentDir(c.path), c.parent);
    // The dot is sought in the name only: in "/home/my.dir/gallery" the last dot belongs to a
    // folder, so the extension is empty.
    EXPECT_EQ(extension(c.path), c.extension);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathPieces,
    testing::Values(PiecesCase { "AName", "images.html", false, "images.html", "", ".html" },
        PiecesCase { "ADottedNameInAFolder", "web/a.b.htm", false, "a.b.htm", "web", ".htm" },
        PiecesCase { "NoExtensionAfterADottedFolder", "/home/my.dir/gallery", true, "gallery", "/home/my.dir", "" },
        PiecesCase { "AFileInTheRoot", "/a.html", true, "a.html", "/", ".html" },
        PiecesCase { "Empty", "", false, "", "", "" },
        PiecesCase { "AHiddenFile", "sub/.hidden", false, ".hidden", "sub", ".hidden" }),
    [](const testing::TestParamInfo<PiecesCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct PrefixCase {
    const char* Name;
    const char* From;
    const char* To;
    // Empty or ending in a separator, so that a file name can be appended directly.
    const char* Prefix;
};

class PathRulesDirPrefixTest : public testing::TestWithParam<PrefixCase> { };

TEST_P(PathRulesDirPrefixTest, LeadsFromOneFolderToTheOther)
{
    EXPECT_EQ(relativeDirPrefix(GetParam().From, GetParam().To), GetParam().Prefix);
}

// Whole components are compared, not characters: "/pics2" and "/pics" share only the root, which
// gives one step up and then "pics/". From "/a/b" to "/" there are two steps up and nothing to go
// down into.
INSTANTIATE_TEST_SUITE_P(Cases, PathRulesDirPrefixTest,
    testing::Values(PrefixCase { "TheSameFolder", "/pics", "/pics", "" },
        PrefixCase { "FromASubfolder", "/pics/web", "/pics", "../" },
        PrefixCase { "FromASibling", "/site", "/pics", "../pics/" },
        PrefixCase { "FromTheRoot", "/", "/pics/a", "pics/a/" },
        PrefixCase { "FromAFolderWithTheSamePrefix", "/pics2", "/pics", "../pics/" },
        PrefixCase { "ToTheRoot", "/a/b", "/", "../../" }),
    [](const testing::TestParamInfo<PrefixCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
