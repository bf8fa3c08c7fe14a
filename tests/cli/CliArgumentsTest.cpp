// SPDX-License-Identifier: MIT
#include "cli/CliArguments.h"

#include <gtest/gtest.h>

namespace lumigal::cli {
namespace {

// Checks parseCliArguments on its own, with no settings file, image folder or run of the front
// end. Each test hands it a list of words and looks at the CliArguments that come back, or expects
// a UsageError. Accepted input is covered by the two plain tests; refused input goes through one
// parameterised body fed by a table of UsageCase. The tests share no state, so cases can be added
// in any order.
TEST(CliArgumentsTest, ReadsEveryOptionInBothForms)
{
    // A setting is cut at its first equals sign only, so "main.OuputFile=a=b.html" keeps
    // "a=b.html" as its value. The section stays as typed, in lower case. After "--" even a word
    // with a leading dash is the directory.
    const CliArguments parsed = parseCliArguments(
        { "--settings=my.ini", "--set", "Misc.Column=4", "--set=main.OuputFile=a=b.html", "--", "-pics" });
    EXPECT_EQ(parsed.Action, CliAction::Run);
    EXPECT_EQ(parsed.SettingsFile, "my.ini");
    EXPECT_EQ(parsed.Overrides,
        (std::vector<SettingOverride> { { "Misc", "Column", "4" }, { "main", "OuputFile", "a=b.html" } }));
    EXPECT_EQ(parsed.Directory, "-pics");
}

TEST(CliArgumentsTest, ReadsTheActions)
{
    EXPECT_EQ(parseCliArguments({}).Action, CliAction::Run);
    EXPECT_EQ(parseCliArguments({ "--print-settings" }).Action, CliAction::PrintSettings);
    const CliArguments save = parseCliArguments({ "--save-settings", "out.ini", "--settings", "in.ini" });
    EXPECT_EQ(save.Action, CliAction::SaveSettings);
    EXPECT_EQ(save.SaveTarget, "out.ini");
    // Help is answered although an unknown option follows it; the same "--bogus" without help
    // would be refused.
    EXPECT_EQ(parseCliArguments({ "pics", "--help", "--bogus" }).Action, CliAction::Help);
    EXPECT_EQ(parseCliArguments({ "-h" }).Action, CliAction::Help);
    EXPECT_EQ(parseCliArguments({ "--version" }).Action, CliAction::Version);
    EXPECT_EQ(parseCliArguments({ "--list" }).Action, CliAction::ListSettings);
    EXPECT_TRUE(parseCliArguments({ "pics", "-q" }).Quiet);
    EXPECT_EQ(parseCliArguments({ "--set", "Thumb.NameExtensionPrev=0" }).Overrides.size(), 1u);
    // An empty value is a valid override; only a missing equals sign is refused.
    EXPECT_EQ(parseCliArguments({ "--set", "DirHistory.10=" }).Overrides.front().Value, "");
}

struct UsageCase {
    const char* Name;
    std::vector<std::string> Args;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CliUsageErrorTest : public ::testing::TestWithParam<UsageCase> { };

TEST_P(CliUsageErrorTest, IsRefused)
{
    EXPECT_THROW(parseCliArguments(GetParam().Args), UsageError);
}

// The case names become test names, so they must be unique and hold no blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, CliUsageErrorTest,
    ::testing::Values(UsageCase { "UnknownOption", { "--colour" } }, UsageCase { "UnknownShortOption", { "-x" } },
        UsageCase { "SetWithoutEquals", { "--set", "Misc.Column" } },
        UsageCase { "SetWithoutSection", { "--set", "Column=4" } },
        UsageCase { "SetWithEmptyKey", { "--set", "Misc.=4" } },
        UsageCase { "SetOfAnUnknownKey", { "--set", "Misc.Colum=4" } },
        UsageCase { "SetOfAnUnstoredStyle", { "--set", "Fonts.TitleFontBold=1" } },
        UsageCase { "SetWithoutValue", { "--set" } }, UsageCase { "SettingsWithoutValue", { "--settings" } },
        UsageCase { "SettingsTwice", { "--settings", "a", "--settings", "b" } },
        UsageCase { "TwoDirectories", { "a", "b" } }, UsageCase { "AnEmptyDirectory", { "" } },
        UsageCase { "AnEmptyDirectoryAfterTheOptions", { "-r", "--", "" } },
        UsageCase { "PrintAndSave", { "--print-settings", "--save-settings", "x" } },
        UsageCase { "SaveWithoutFile", { "--save-settings=" } },
        UsageCase { "DirectoryWithPrint", { "--print-settings", "pics" } },
        UsageCase { "DirectoryWithSave", { "pics", "--save-settings", "x" } },
        UsageCase { "ValueGivenToAFlag", { "--print-settings=yes" } },
        UsageCase { "AnAmbiguousAbbreviation", { "--s", "x" } },
        UsageCase { "ListAndPrint", { "--list-settings", "--print-settings" } },
        UsageCase { "ANamedOptionWithoutValue", { "--per-page" } }),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

} // namespace
} // namespace lumigal::cli
