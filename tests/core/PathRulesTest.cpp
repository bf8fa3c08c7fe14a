/*
 * Checks path helpers that work on the text of a path, using folders that nothing here creates. A
 * directory is written without a trailing separator; the root "/" is the exception, being its own
 * separator, so each group tests it too.
 */
#include "common/PathRules.h"

#include <gtest/gtest.h>

using namespace lumigal::paths;

namespace {

TEST(PathRules, NormalizeStartDirDropsOneTrailingSeparator)
{
    EXPECT_EQ(normalizeStartDir("/home/ann/Photos/"), "/home/ann/Photos");
    EXPECT_EQ(normalizeStartDir("/home/ann/Photos"), "/home/ann/Photos");
    EXPECT_EQ(normalizeStartDir("/"), "/");
    EXPECT_EQ(normalizeStartDir("//"), "/");
    // Just one separator goes, so a doubled one leaves "/pics/"; for "//" the same cut ends at the
    // root.
    EXPECT_EQ(normalizeStartDir("/pics//"), "/pics/");
    EXPECT_EQ(normalizeStartDir(""), "");
}

TEST(PathRules, InsideNeedsTheSeparatorAfterTheDirectory)
{
    EXPECT_TRUE(isInsideDir("/pics/a.html", "/pics"));
    EXPECT_TRUE(isInsideDir("/pics/web/a.html", "/pics"));
    // "/pics" is a prefix of this text, but the next character is "2" and not "/".
    EXPECT_FALSE(isInsideDir("/pics2/a.html", "/pics"));
    EXPECT_FALSE(isInsideDir("/pics", "/pics"));
    EXPECT_FALSE(isInsideDir("a.html", "/pics"));
    EXPECT_TRUE(isInsideDir("/a.html", "/"));
    EXPECT_FALSE(isInsideDir("a.html", "/"));
}

TEST(PathRules, RelativeToDirCutsDirectoryAndSeparator)
{
    EXPECT_EQ(relativeToDir("/pics/web/a.html", "/pics"), "web/a.html");
    EXPECT_EQ(relativeToDir("/a.html", "/"), "a.html");
    EXPECT_EQ(joinPath("/", "a"), "/a");
    EXPECT_EQ(joinPath("/pics", "a"), "/pics/a");
}

TEST(PathRules, MakeAbsoluteNormalIsLexical)
{
    EXPECT_EQ(makeAbsoluteNormal("sub/../x/", "/home/ann"), "/home/ann/x");
    EXPECT_EQ(makeAbsoluteNormal("/a/./b//c/", "/ignored"), "/a/b/c");
    // The root has no parent, so ".." stays there.
    EXPECT_EQ(makeAbsoluteNormal("..", "/"), "/");
    EXPECT_EQ(makeAbsoluteNormal(".", "/home"), "/home");
}

} // namespace
