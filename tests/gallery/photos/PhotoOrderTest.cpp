// SPDX-License-Identifier: MIT
#include "gallery/photos/PhotoOrder.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace lumigal;

namespace {

// A pair of paths in the order they must sort. The whole table goes through naturalLess, and the
// pairs without a slash go through naturalNameOrder as well, so one new row tests both functions
// and the two cannot drift apart on names of one folder.
struct NaturalCase {
    const char* Name; ///< of the case
    // Must sort strictly first: a pair that ties fails, since both directions are checked.
    const char* Before;
    const char* After;
};

// Rows where a plain byte comparison gives another answer matter most. In "a/b/x.jpg" against "a
// b/x.jpg" a space is a smaller byte than a slash, so only comparing folder by folder puts "a"
// ahead of "a b". "img007.jpg" and "img7.jpg" both hold the number 7, so their bytes decide, '0'
// before '7'. The 20 and 21 digit numbers fit no 64-bit integer.
const NaturalCase NaturalCases[] = {
    NaturalCase { "SmallerNumberFirst", "img2.jpg", "img10.jpg" },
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
    NaturalCase { "SharedStartThenTheFolderPartEndsFirst", "ab/x.jpg", "abc/x.jpg" },
    // Numbers that differ first in a digit: by that digit only when both are as long.
    NaturalCase { "NumbersOfOneLengthByTheirDigits", "IMG_0042.jpg", "IMG_0105.jpg" },
    NaturalCase { "ANumberOfMoreDigitsWhoseDigitIsSmaller", "img12.jpg", "img102.jpg" },
    NaturalCase { "ANumberWithMoreZerosAhead", "img0012.jpg", "img102.jpg" },
};

// The cases that compare two names of one folder.
std::vector<NaturalCase> namesInOneFolder()
{
    // A slash in either name drops the pair: "z.jpg" with "a/b.jpg" goes, although only the second
    // lies in a subfolder.
    std::vector<NaturalCase> names;
    for (const NaturalCase& natural : NaturalCases)
        if (std::string_view(natural.Before).find('/') == std::string_view::npos
            && std::string_view(natural.After).find('/') == std::string_view::npos)
            names.push_back(natural);
    return names;
}

// GoogleTest takes only letters, digits and underscores here, and no name twice in a suite, so the
// Name of a case must keep to that.
std::string naturalCaseName(const testing::TestParamInfo<NaturalCase>& paramInfo)
{
    return paramInfo.param.Name;
}

class NaturalOrder : public testing::TestWithParam<NaturalCase> { };

TEST_P(NaturalOrder, PutsTheFirstBeforeTheSecond)
{
    // Asked both ways round, so that neither a tie nor a comparison that says yes to everything
    // passes.
    EXPECT_TRUE(naturalLess(GetParam().Before, GetParam().After));
    EXPECT_FALSE(naturalLess(GetParam().After, GetParam().Before));
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalOrder, testing::ValuesIn(NaturalCases), naturalCaseName);

// Names of one folder compare in place, making no keys, and must agree with the paths' order.
class NaturalNameOrder : public testing::TestWithParam<NaturalCase> { };

TEST_P(NaturalNameOrder, AgreesForNamesInOneFolder)
{
    const std::string_view before = GetParam().Before;
    const std::string_view after = GetParam().After;
    // Only the sign counts; the size of the result is left open.
    EXPECT_LT(naturalNameOrder(before, after), 0);
    EXPECT_GT(naturalNameOrder(after, before), 0);
    EXPECT_EQ(naturalNameOrder(before, before), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalNameOrder, testing::ValuesIn(namesInOneFolder()), naturalCaseName);

// Sorting needs a strict order, in which equal elements are not less than each other; the empty
// name is the edge case.
TEST(NaturalOrderTest, NothingIsBeforeItself)
{
    EXPECT_FALSE(naturalLess("img2.jpg", "img2.jpg"));
    EXPECT_FALSE(naturalLess("", ""));
    EXPECT_EQ(naturalNameOrder("", ""), 0);
}

struct SortCase {
    const char* Name;
    std::int32_t Sort;
    // Indexes into Keys, the photo shown first at the front.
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
    // By date the times are 500, 100, 300, 300 and 700: photo 0 goes by its date taken, not its
    // file time of 9000, and photo 3 by 300, not 50. Photos 2 and 3 tie at 300, and "a.gif"
    // precedes "b.png". Newest first keeps that tie in name order, so its result is not simply the
    // reverse.
    EXPECT_EQ(sortedPhotos(Keys, GetParam().Sort), GetParam().Order);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortedPhotos,
    testing::Values(SortCase { "ByNameNaturally", SortByName, { 3, 2, 4, 1, 0 } },
        SortCase { "ByDateTakenElseFileTimeEqualTimesByName", SortByDate, { 1, 3, 2, 0, 4 } },
        SortCase { "NewestFirstEqualTimesByName", SortNewestFirst, { 4, 0, 3, 2, 1 } }),
    [](const testing::TestParamInfo<SortCase>& paramInfo) { return std::string(paramInfo.param.Name); });

struct GroupCase {
    const char* Name;
    // Paths below the searched folder; a name may stand only once in a case, as the dates are
    // looked up by it.
    std::vector<std::pair<const char*, std::int64_t>> Files; ///< and when each was taken; 0: not known
    std::int32_t Sort;
    std::vector<std::string> Shown;
};

class PhotoGroups : public testing::TestWithParam<GroupCase> { };

// The order of what a search found: photos the walk lists in natural order already keep it for
// equal times; others are put in it.
TEST_P(PhotoGroups, OrderWhatASearchFound)
{
    test::ScratchDir tree;
    // Keyed by the path relative to "pics", which is also what the search reports for a find.
    std::map<std::string, std::int64_t> takenOf;
    for (const auto& [name, taken] : GetParam().Files) {
        const std::string path = tree.makeFile(std::string("pics/") + name);
        // A photo without a date taken goes by its file's time.
        const timespec times[2] = { { 150, 0 }, { 150, 0 } };
        // 150 lies between the dates 100 and 200 of the cases, so a photo that falls back to its
        // file time lands in the middle: b at 100, a at 150, c at 200.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        takenOf[name] = taken;
    }
    FileSearch search;
    search.setFilePattern("*.jpg");
    // The photos without a date taken are ordered by these file times.
    search.setWantTimes(true);
    search.setSingleStartDir(tree.path("pics"));
    search.search();
    // One format over the finds of the only pattern, hence the single group expected below.
    const std::vector<FoundFormat> formats { FoundFormat { nullptr, search.patternSlice(0) } };
    // Gets the index of a find and answers with its date. A 0 becomes no date, so no case can give
    // a photo the time 0 itself; a path the case does not list makes at() throw, which fails the
    // test.
    const auto taken = [&](std::size_t i) -> std::optional<std::int64_t> {
        std::string path;
        search.appendRelativePath(i, path);
        const std::int64_t time = takenOf.at(path);
        return time == 0 ? std::nullopt : std::optional(time);
    };
    const std::vector<PhotoGroup> groups
        = photoGroups(search, formats, PhotoOrderRules { GetParam().Sort, true }, taken);
    // Stops the test here, since front() of an empty vector is undefined.
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> shown;
    for (const ShownPhoto& photo : groups.front())
        search.appendRelativePath(photo.Found, shown.emplace_back());
    EXPECT_EQ(shown, GetParam().Shown);
}

// With equal times the name decides, numbers by value and letters without case: IMG8, img9 and
// img10 all have 100 and come in that order, while a.jpg comes last for its 200.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoGroups,
    testing::Values(GroupCase { "EqualTimesInNaturalOrder",
                        { { "img1.jpg", 200 }, { "img2.jpg", 100 }, { "img3.jpg", 200 }, { "img4.jpg", 100 } },
                        SortByDate, { "img2.jpg", "img4.jpg", "img1.jpg", "img3.jpg" } },
        GroupCase { "EqualTimesNewestFirst",
            { { "img1.jpg", 200 }, { "img2.jpg", 100 }, { "img3.jpg", 200 }, { "img4.jpg", 100 } }, SortNewestFirst,
            { "img1.jpg", "img3.jpg", "img2.jpg", "img4.jpg" } },
        GroupCase { "EqualTimesListedOutOfNaturalOrder",
            { { "img10.jpg", 100 }, { "img9.jpg", 100 }, { "IMG8.jpg", 100 }, { "a.jpg", 200 } }, SortByDate,
            { "IMG8.jpg", "img9.jpg", "img10.jpg", "a.jpg" } },
        GroupCase { "ByNameNaturally",
            { { "img10.jpg", 100 }, { "img9.jpg", 300 }, { "IMG8.jpg", 100 }, { "a.jpg", 200 } }, SortByName,
            { "a.jpg", "IMG8.jpg", "img9.jpg", "img10.jpg" } },
        GroupCase { "AFoldersFilesBeforeItsSubfolders", { { "sub/a.jpg", 100 }, { "z.jpg", 100 }, { "y.jpg", 50 } },
            SortByDate, { "y.jpg", "z.jpg", "sub/a.jpg" } },
        GroupCase { "UnknownDatesByFileTime", { { "a.jpg", 0 }, { "b.jpg", 100 }, { "c.jpg", 200 } }, SortByDate,
            { "b.jpg", "a.jpg", "c.jpg" } }),
    [](const testing::TestParamInfo<GroupCase>& paramInfo) { return std::string(paramInfo.param.Name); });

TEST(PhotoOrderRulesTest, OnlyAChosenSortMakesOneSequence)
{
    // One object is changed step by step, so each check also rests on the settings made before it:
    // the date sort is tried with the modern style, newest first with the classic one.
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
