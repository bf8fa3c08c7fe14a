#include "settings/GalleryOptions.h"

namespace lumigal {

void GalleryOptions::clampNumbers()
{
    PixelWidth = PixelRange.clamp(PixelWidth);
    PixelHeight = PixelRange.clamp(PixelHeight);
    Amount = AmountRange.clamp(Amount);
    Column = ColumnRange.clamp(Column);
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
