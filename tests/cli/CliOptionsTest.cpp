// SPDX-License-Identifier: MIT
#include "cli/CliOptions.h"

#include "cli/CliArguments.h"

#include "settings/OptionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace lumigal::cli {
namespace {

// The named options name their settings by member; each must reach a row of the option table
// and fit it, else the command line would stop at the first use of the option.
TEST(CliOptionsTest, EveryNamedOptionFillsStoredOptionsThatFitIt)
{
    for (const CliOption& option : cliOptions()) {
        EXPECT_EQ(option.Role == CliOptionRole::Setting, !option.Keys.empty()) << option.Long;
        for (const CliOptionKey& key : option.Keys) {
            const StoredOption* stored = nullptr;
            ASSERT_NO_THROW(stored = &key.Option()) << option.Long;
            if (key.Value == CliOptionKey::ArgumentValue) {
                EXPECT_FALSE(option.Argument.empty()) << option.Long << " fills " << stored->Key << " with nothing";
                EXPECT_NE(stored->Kind, OptionKind::Flag) << option.Long;
            } else if (stored->Kind == OptionKind::Flag) {
                EXPECT_EQ(key.Value, "1") << option.Long;
            } else {
                // A fixed number (--site sets the modern style) must be one the row keeps as it is.
                ASSERT_EQ(stored->Kind, OptionKind::Number) << option.Long;
                const std::int64_t value = std::stoll(std::string(key.Value));
                EXPECT_EQ(stored->Range.clamp(static_cast<std::int32_t>(value)), value)
                    << option.Long << " fills " << stored->Key;
            }
            for (const CliChoice& choice : option.Choices)
                EXPECT_EQ(stored->Range.clamp(choice.Value), choice.Value) << option.Long << " " << choice.Word;
        }
    }
}

TEST(CliOptionsTest, ChoiceWordsStandForTheirNumbers)
{
    const auto options = cliOptions();
    const auto style = std::ranges::find(options, std::string_view("style"), &CliOption::Long);
    ASSERT_NE(style, options.end());
    ASSERT_EQ(style->Keys.size(), 1u);
    EXPECT_EQ(cliOptionValue(*style, style->Keys.front(), "classic"), std::to_string(ClassicStyle));
    EXPECT_EQ(cliOptionValue(*style, style->Keys.front(), "modern"), std::to_string(ModernStyle));
}

TEST(CliOptionsTest, SortWordsStandForTheirOrders)
{
    const auto options = cliOptions();
    const auto sort = std::ranges::find(options, std::string_view("sort"), &CliOption::Long);
    ASSERT_NE(sort, options.end());
    ASSERT_EQ(sort->Keys.size(), 1u);
    EXPECT_EQ(sort->Keys.front().Option().Key, "Sort");
    EXPECT_EQ(cliOptionValue(*sort, sort->Keys.front(), "name"), std::to_string(SortByName));
    EXPECT_EQ(cliOptionValue(*sort, sort->Keys.front(), "date"), std::to_string(SortByDate));
    EXPECT_EQ(cliOptionValue(*sort, sort->Keys.front(), "newest"), std::to_string(SortNewestFirst));
    EXPECT_THROW(cliOptionValue(*sort, sort->Keys.front(), "size"), UsageError);
}

} // namespace
} // namespace lumigal::cli
