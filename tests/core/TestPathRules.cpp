/*
 * Pins down the path helpers by example: trimming a start directory, testing containment, cutting
 * and joining, and making a path absolute. The cases need no files, since the paths are compared
 * as text.
 */
#include "common/PathRules.h"

#include <gtest/gtest.h>

using namespace lumigal::paths;

namespace {

TEST(PathRules, NormalizeStartDirDropsOneTrailingSeparator)
{
    EXPECT_EQ(NormalizeStartDir("/home/ann/Photos/"), "/home/ann/Photos");
    EXPECT_EQ(NormalizeStartDir("/home/ann/Photos"), "/home/ann/Photos");
    EXPECT_EQ(NormalizeStartDir("/"), "/");
    EXPECT_EQ(NormalizeStartDir("//"), "/");
    // Just one separator goes, so a doubled one leaves "/pics/"; "/" itself is kept whole.
    EXPECT_EQ(NormalizeStartDir("/pics//"), "/pics/");
    EXPECT_EQ(NormalizeStartDir(""), "");
}

TEST(PathRules, InsideNeedsTheSeparatorAfterTheDirectory)
{
    EXPECT_TRUE(IsInsideDir("/pics/a.html", "/pics"));
    EXPECT_TRUE(IsInsideDir("/pics/web/a.html", "/pics"));
    // A bare prefix test would accept this one, because "/pics2" begins with "/pics".
    EXPECT_FALSE(IsInsideDir("/pics2/a.html", "/pics"));
    EXPECT_FALSE(IsInsideDir("/pics", "/pics"));
    EXPECT_FALSE(IsInsideDir("a.html", "/pics"));
    EXPECT_TRUE(IsInsideDir("/a.html", "/"));
    EXPECT_FALSE(IsInsideDir("a.html", "/"));
}

TEST(PathRules, RelativeToDirCutsDirectoryAndSeparator)
{
    EXPECT_EQ(RelativeToDir("/pics/web/a.html", "/pics"), "web/a.html");
    EXPECT_EQ(RelativeToDir("/a.html", "/"), "a.html");
    EXPECT_EQ(JoinPath("/", "a"), "/a");
    EXPECT_EQ(JoinPath("/pics", "a"), "/pics/a");
}

TEST(PathRules, MakeAbsoluteNormalIsLexical)
{
    EXPECT_EQ(MakeAbsoluteNormal("sub/../x/", "/home/ann"), "/home/ann/x");
    EXPECT_EQ(MakeAbsoluteNormal("/a/./b//c/", "/ignored"), "/a/b/c");
    // ".." at the root stays at the root.
    EXPECT_EQ(MakeAbsoluteNormal("..", "/"), "/");
    EXPECT_EQ(MakeAbsoluteNormal(".", "/home"), "/home");
}

} // namespace
