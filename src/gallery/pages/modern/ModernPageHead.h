// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// The language a modern page declares: the Language option when it reads as a language tag
/// ("en", "de-CH", "zh-Hant-TW": letters, digits and hyphens, starting with a letter), else
/// "en", so that nothing typed there can change the markup.
std::string pageLanguage(const GalleryOptions& options);

/// The site's address ending in "/" when BaseUrl is an http or https address without blanks,
/// quotes or angle brackets; else an empty text (no sharing tags are written).
std::string siteAddress(const GalleryOptions& options);

/// The Open Graph and Twitter card tags of a page of a site at address (siteAddress), one per
/// element: its title (plain text), its own address and, when image is not empty, the picture
/// a preview shows. page and image are relative to the site folder and not yet escaped.
std::vector<std::string> sharingTags(
    const std::string& address, std::string_view title, std::string_view page, std::string_view image);

} // namespace lumigal
