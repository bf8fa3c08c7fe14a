// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumigal::dialogs {

/// One entry of the font dialog's size box: its exact text and the point size it sets.
struct FontSizeItem {
    std::string_view Text;
    std::int32_t Points;
};

/// The size box's items in their order. The digit is the HTML size class; item k (k >= 1)
/// stands for the point sizes of class k.
inline constexpr std::array<FontSizeItem, 8> FontSizeItems = { {
    { "Standard", 10 },
    { "1 ( 8 pt)", 8 },
    { "2 (10 pt)", 10 },
    { "3 (12 pt)", 12 },
    { "4 (14 pt)", 14 },
    { "5 (18 pt)", 18 },
    { "6 (24 pt)", 24 },
    { "7 (36 pt)", 36 },
} };

/// The point size a size-box text sets: only a text equal to an item text, blanks and case
/// included, counts; any other text sets nothing.
std::optional<std::int32_t> pointsForSizeText(std::string_view text);

/// The index of the item that shows a sample of `points` when the dialog opens: the item of
/// its HTML size class, never "Standard". Sizes below 0 and above 255 have none (-1).
int sizeItemForPoints(std::int32_t points);

} // namespace lumigal::dialogs
