// SPDX-License-Identifier: MIT
#include "settings/GalleryOptions.h"

#include "settings/OptionTable.h"

namespace lumigal {

void GalleryOptions::clampNumbers()
{
    // The ranges live in the option table; the font sizes there have none that binds.
    for (const StoredOption& option : storedOptions())
        if (option.Kind == OptionKind::Number)
            option.field<std::int32_t>(*this) = option.Range.clamp(option.field<std::int32_t>(*this));
}

int htmlFontSizeClass(std::int32_t points)
{
    // Upper bounds (inclusive) of classes 1 to 7.
    static constexpr std::int32_t upper[] = { 8, 10, 12, 14, 18, 24, 255 };
    if (points < 0)
        return 0;
    for (int sizeClass = 1; sizeClass <= 7; ++sizeClass)
        if (points <= upper[sizeClass - 1])
            return sizeClass;
    return 0;
}

std::string htmlFontSize(std::int32_t points)
{
    const int sizeClass = htmlFontSizeClass(points);
    if (sizeClass == 0)
        return {};
    return "size=\"" + std::to_string(sizeClass) + "\"";
}

} // namespace lumigal
