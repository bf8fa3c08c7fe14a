// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <string>

namespace lumigal {

/// The opening tag of the caption and directory headings (lower case, with colour).
std::string titleFontOpen(const FontSpec& font);
inline constexpr const char* TitleFontClose = "   </font>";

/// The opening piece of an image description; sizeAttribute is the run's DescriptionSize.
std::string descriptionFontOpen(const FontSpec& font, const std::string& sizeAttribute);
inline constexpr const char* DescriptionFontClose = "      </FONT>";

/// A custom navigation link text in the navigation font: style tags around a font tag around
/// the encoded text. sizeAttribute is the run's NavigationSize.
std::string navigationFontText(const FontSpec& font, const std::string& sizeAttribute, const std::string& text);

} // namespace lumigal
