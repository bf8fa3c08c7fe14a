// SPDX-License-Identifier: MIT
#include "gallery/PhotoOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumigal;

namespace {

struct NaturalCase {
    const char* Name; ///< of the case
    const char* Before;
    const char* After;
};

// Each case gives a pair in its expected order, and the one test body checks it in both
// directions.
class NaturalOrder : public testing::TestWithParam<NaturalCase> { };

TEST_P(NaturalOrder, PutsTheFirstBeforeTheSecond)
{
    EXPECT_TRUE(naturalLess(GetParam().Before, GetParam().After));
    // The swapped call must be false as well: a comparison that says true both ways is no strict
    // ordering, and sorting with it would be undefined.
    EXPECT_FALSE(naturalLess(GetParam().After, GetParam().Before));
}

// Digit runs compare by value: "img9" comes before "img010" as 9 < 10, though "0" is the smaller
// byte. Equal values such as 007 and 7 fall back to bytes. Folders compare part by part: by plain
// bytes "a b/x.jpg" would precede "a/b/x.jpg", since a space is smaller than "/". The twenty nines
// exceed an unsigned 64-bit integer, so digit runs cannot simply be converted to one.
INSTANTIATE_TEST_SUITE_P(Cases, NaturalOrder,
    testing::Values(NaturalCase { "SmallerNumberFirst", "img2.jpg", "img10.jpg" },
        NaturalCase { "NumbersByValueNotDigits", "img9.jpg", "img010.jpg" },
        NaturalCase { "LeadingZerosTieThenBytes", "img007.jpg", "img7.jpg" },
        NaturalCase { "LettersWithoutCase", "apple.jpg", "Banana.jpg" },
        NaturalCase { "SameLettersByBytes", "A.jpg", "a.jpg" },
        NaturalCase { "ShorterPrefixFirst", "img.jpg", "img1.jpg" },
        NaturalCase { "FolderFilesBeforeSubfolders", "z.jpg", "a/b.jpg" },
        NaturalCase { "FoldersInNaturalOrder", "f2/z.jpg", "f10/a.jpg" },
        NaturalCase { "SubfolderAfterItsParentsFiles", "a/z.jpg", "a/b/a.jpg" },
        NaturalCase { "FolderBeforeASiblingNamedLikeIt", "a/b/x.jpg", "a b/x.jpg" },
        NaturalCase { "HugeNumbersWithoutOverflow", "n99999999999999999999.jpg", "n100000000000000000000.jpg" },
        // Names that share their start: the shared bytes end inside a number, a folder or a name.
        NaturalCase { "SharedStartEndsInsideANumber", "IMG_0019.jpg", "IMG_0100.jpg" },
        NaturalCase { "SharedStartEndsInsideZeros", "IMG_009.jpg", "IMG_0010.jpg" },
        NaturalCase { "SharedZerosThenTheNumbersTie", "IMG_0007.jpg", "IMG_007.jpg" },
        NaturalCase { "SharedNumberThenLetters", "IMG_12a.jpg", "IMG_12B.jpg" },
        NaturalCase { "SharedFolderStartEndsInsideANumber", "day_9/z.jpg", "day_10/a.jpg" },
        NaturalCase { "SharedFolderThenItsFilesBeforeItsSubfolders", "day/zz.jpg", "day/z/a.jpg" },
        NaturalCase { "SharedStartThenTheFolderPartEndsFirst", "ab/x.jpg", "abc/x.jpg" }),
    [](const testing::TestParamInfo<NaturalCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(NaturalOrderTest, NothingIsBeforeItself)
{
    EXPECT_FALSE(naturalLess("img2.jpg", "img2.jpg"));
    EXPECT_FALSE(naturalLess("", ""));
}

struct SortCase {
    const char* Name;
    std::int32_t Sort;
    // Indexes into Keys, in the order the photos should appear.
    std::vector<std::size_t> Order;
};

// Photos 0 to 4: two with dates taken, the others known by their file times; 2 and 3 tie.
const std::vector<PhotoSortKey> Keys {
    PhotoSortKey { "img10.jpg", 500, 9000 },
    PhotoSortKey { "img2.jpg", std::nullopt, 100 },
    PhotoSortKey { "b.png", std::nullopt, 300 },
    PhotoSortKey { "a.gif", 300, 50 },
    PhotoSortKey { "c.jpg", std::nullopt, 700 },
};

class SortedPhotos : public testing::TestWithParam<SortCase> { };

TEST_P(SortedPhotos, FollowTheChosenOrder)
{
    // The result is a list of indexes; the keys themselves stay where they are.
    EXPECT_EQ(sortedPhotos(Keys, GetParam().Sort), GetParam().Order);
}

// The effective times of photos 0 to 4 are 500, 100, 300, 300 and 700, the date taken winning
// where there is one. Photos 2 and 3 tie at 300, so "a.gif" (3) comes before "b.png" (2). The tie
// keeps that name order in newest first too, so that order is not the plain reverse of the one by
// date.
INSTANTIATE_TEST_SUITE_P(Cases, SortedPhotos,
    testing::Values(SortCase { "ByNameNaturally", SortByName, { 3, 2, 4, 1, 0 } },
        SortCase { "ByDateTakenElseFileTimeEqualTimesByName", SortByDate, { 1, 3, 2, 0, 4 } },
        SortCase { "NewestFirstEqualTimesByName", SortNewestFirst, { 4, 0, 3, 2, 1 } }),
    [](const testing::TestParamInfo<SortCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(PhotoOrderRulesTest, OnlyAChosenSortMakesOneSequence)
{
    // Starts from the default options and changes one setting at a time: the style alone leaves
    // the rule off, and either chosen sort turns it on, in the modern style as in the classic one.
    GalleryOptions options;
    EXPECT_FALSE(photoOrderRules(options).OneSequence);
    options.Style = ModernStyle;
    EXPECT_FALSE(photoOrderRules(options).OneSequence);
    options.Web.Sort = SortByDate;
    EXPECT_TRUE(photoOrderRules(options).OneSequence);
    options.Web.Sort = SortNewestFirst;
    options.Style = ClassicStyle;
    EXPECT_TRUE(photoOrderRules(options).OneSequence);
}

} // namespace
