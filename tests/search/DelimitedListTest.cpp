// SPDX-License-Identifier: MIT
#include "search/DelimitedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumigal {
namespace {

// Makes a new list for each call, so no setting or item carries over from one expectation to the
// next.
std::vector<std::string> split(const std::string& text, bool allowEmpty)
{
    DelimitedList list;
    list.setSeparator(";");
    list.setAllowEmptyItems(allowEmpty);
    list.setText(text);
    list.split();
    return list.items();
}

TEST(DelimitedListTest, SplitDropsEmptyItemsUnlessAllowed)
{
    using V = std::vector<std::string>;
    // The two separators enclose an empty item, which is dropped here and kept as "" when allowed.
    EXPECT_EQ(split("a;;b", false), (V { "a", "b" }));
    EXPECT_EQ(split(";a;", false), (V { "a" }));
    EXPECT_EQ(split("", false), V {});
    EXPECT_EQ(split("a;;b", true), (V { "a", "", "b" }));
    EXPECT_EQ(split("a;", true), (V { "a", "" }));
    // With empty items kept, n separators give n + 1 items, so an empty text still gives one.
    EXPECT_EQ(split("", true), (V { "" }));
}

TEST(DelimitedListTest, JoinKeepsTheFirstItemAndLongSeparators)
{
    DelimitedList list;
    list.setSeparator("--");
    // The leading "" is kept even while empty items are dropped, hence the "--" before "a"; the ""
    // in the middle adds nothing until it is allowed.
    list.setItems({ "", "a", "", "b" });
    list.join();
    EXPECT_EQ(list.text(), "--a--b");
    list.setAllowEmptyItems(true);
    list.join();
    EXPECT_EQ(list.text(), "--a----b");
    list.setText("x--y");
    list.split();
    EXPECT_EQ(list.items(), (std::vector<std::string> { "x", "y" }));
}

} // namespace
} // namespace lumigal
