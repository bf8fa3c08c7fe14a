// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageOutput.h"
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

/// What the head of a modern page says.
struct ModernHead {
    std::string_view Title; ///< markup already
    std::string_view PlainTitle; ///< the same as plain text, for the tags of link previews
    std::string_view Page; ///< the page relative to the site folder, not yet escaped
    std::string_view Image = {}; ///< the picture a link preview shows, the same way; empty for none
    std::string_view Prefetch = {}; ///< a link from the page to fetch early, escaped; empty for none
    std::string_view StyleSheet = {}; ///< the content of its style element
};

/// Writes every modern page's start, from the doctype to the body tag: its language, the
/// viewport, its title, in a site with an address the tags of link previews, and its style.
void writeModernHead(PageOutput& page, const GalleryOptions& settings, const ModernHead& head);

} // namespace lumigal
