// SPDX-License-Identifier: MIT
#include "dialogs/FontSizeItems.h"

#include "settings/GalleryOptions.h"

namespace lumigal::dialogs {

std::optional<std::int32_t> pointsForSizeText(std::string_view text)
{
    for (const FontSizeItem& item : FontSizeItems)
        if (item.Text == text)
            return item.Points;
    return std::nullopt;
}

// Item 0 is "Standard", so the class number already is the index of its item. Class 0 means no
// class and must not select "Standard".
int sizeItemForPoints(std::int32_t points)
{
    const int sizeClass = htmlFontSizeClass(points);
    return sizeClass == 0 ? -1 : sizeClass;
}

} // namespace lumigal::dialogs
