// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/plan/RunPlan.h"
#include "settings/GalleryOptions.h"

#include <string>

namespace lumigal {

/// The CSS declarations of a font: family, size, weight, style, decoration and, unless it is
/// black (the colour every font starts with, which then follows the page's text colour), colour.
std::string cssFont(const FontSpec& font);

/// The "#RRGGBB" form of a colour.
std::string cssColor(ColorValue color);

/// True when the pages of plan follow the visitor's light or dark scheme: only when the user
/// chose no background colour (white) and the pages show no pattern.
bool followsColorScheme(const RunPlan& plan);

/// The content of the style element of plan's modern pages, one rule per line, each line ended
/// by "\n". backgroundUrl is the pattern's link from the page (already a URL), empty for none.
std::string modernStyleSheet(const RunPlan& plan, const std::string& backgroundUrl);

} // namespace lumigal
