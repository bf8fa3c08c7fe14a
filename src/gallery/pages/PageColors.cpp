// SPDX-License-Identifier: MIT
#include "gallery/pages/PageColors.h"

#include <cstdio>

namespace lumigal {

std::string htmlColorHex(ColorValue color)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(color));
    const std::string bgr(digits);
    // The value holds blue, green, red from the top: swap the outer pairs.
    return bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

} // namespace lumigal
