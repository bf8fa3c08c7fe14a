// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <cstdint>
#include <string>

namespace lumigal {

/// Six upper-case hex digits in HTML's red-green-blue order.
std::string htmlColorHex(ColorValue color);

/// True when text on the background colour is dark (black, dark links), false when it is
/// light. A plain signed comparison of the whole value, so the blue byte weighs most.
constexpr bool wantsDarkText(ColorValue background)
{
    return static_cast<std::int32_t>(background) >= 8421504;
}

} // namespace lumigal
