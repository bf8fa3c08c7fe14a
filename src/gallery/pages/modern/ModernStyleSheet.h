// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <string>

namespace lumigal {

/// The CSS declarations of a font: family, size, weight, style, decoration and, unless it is
/// black (the colour every font starts with, which then follows the page's text colour), colour.
std::string cssFont(const FontSpec& font);

/// The "#RRGGBB" form of a colour.
std::string cssColor(ColorValue color);

/// True when the page follows the visitor's light or dark scheme: only when the user chose
/// neither a background colour (white) nor a pattern.
bool followsColorScheme(const GalleryOptions& options);

/// The content of a modern page's style element, one rule per line, each line ended by "\n".
/// backgroundUrl is the pattern's link from the page (already a URL), empty for none.
std::string modernStyleSheet(const GalleryOptions& options, const std::string& backgroundUrl);

} // namespace lumigal
