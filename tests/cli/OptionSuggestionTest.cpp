// SPDX-License-Identifier: MIT
#include "cli/OptionSuggestion.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumigal::cli {
namespace {

// Checks editDistance and nearestName with two tables, each row becoming one named test. The
// distance rows run with the arguments in both orders, so a row also pins that the distance is
// symmetric. The suggestion rows share one fixed list of option names, and an empty expected
// string stands for no suggestion.
struct DistanceCase {
    const char* Name;
    const char* A;
    const char* B;
    std::size_t Distance;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name.
void PrintTo(const DistanceCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EditDistanceTest : public ::testing::TestWithParam<DistanceCase> { };

TEST_P(EditDistanceTest, CountsTheEditsEitherWay)
{
    const DistanceCase& c = GetParam();
    EXPECT_EQ(editDistance(c.A, c.B), c.Distance);
    EXPECT_EQ(editDistance(c.B, c.A), c.Distance);
}

// A swap of neighbours counts as one edit, so "stlye" is 1 away from "style".
INSTANTIATE_TEST_SUITE_P(Cases, EditDistanceTest,
    ::testing::Values(DistanceCase { "SameWords", "style", "style", 0 },
        DistanceCase { "SwappedNeighboursAreOneEdit", "stlye", "style", 1 },
        DistanceCase { "ALetterLeftOut", "colums", "columns", 1 },
        DistanceCase { "ALetterReplaced", "widht", "width", 1 }, DistanceCase { "FromNothing", "", "set", 3 },
        DistanceCase { "NothingAlike", "abc", "xyz", 3 }, DistanceCase { "TwoLettersSwapped", "ab", "ba", 1 },
        DistanceCase { "ReplaceAndInsert", "kitten", "sitting", 3 }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

struct NearestCase {
    const char* Name;
    const char* Typed;
    const char* Nearest; // empty: no suggestion
};

void PrintTo(const NearestCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NearestNameTest : public ::testing::TestWithParam<NearestCase> { };

TEST_P(NearestNameTest, SuggestsOnlyACloseName)
{
    const std::vector<std::string> names { "output", "columns", "style", "set", "settings", "quiet", "width",
        "height" };
    EXPECT_EQ(nearestName(GetParam().Typed, names), GetParam().Nearest);
}

// The edits allowed grow with the length: "cloumn" reaches "columns" by a swap and an insertion, 2
// edits, while "sytel" is also 2 away from "style" but gets no suggestion.
INSTANTIATE_TEST_SUITE_P(Cases, NearestNameTest,
    ::testing::Values(NearestCase { "ASwapInAShortName", "stlye", "style" },
        NearestCase { "TwoSlipsInALongName", "cloumn", "columns" },
        NearestCase { "ASlipInAThreeLetterName", "sat", "set" },
        NearestCase { "TheNearerOfTwo", "settins", "settings" },
        NearestCase { "TwoSlipsInAShortNameAreTooMany", "sytel", "" }, NearestCase { "ADifferentWord", "colour", "" },
        NearestCase { "Nothing", "", "" }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

} // namespace
} // namespace lumigal::cli
