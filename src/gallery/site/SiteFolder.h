// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <cstdint>
#include <string>

namespace lumigal {

/// The name of the first page of a site.
inline constexpr const char* SiteIndexName = "index.html";

/// The folder below the site folder that holds the thumbnails, mirroring the image folders.
inline constexpr const char* SiteThumbnailFolder = "thumbs";

/// The folder below the site folder that holds the web-sized copies, mirroring the image folders.
inline constexpr const char* SiteLargeFolder = "large";

/// The folder below the site folder that holds the thumbnails of twice the size, for screens
/// of high density, mirroring the image folders.
inline constexpr const char* SiteDenseThumbnailFolder = "thumbs2x";

/// The folder below the site folder that holds the smaller web-sized copies, for phones,
/// mirroring the image folders.
inline constexpr const char* SiteMediumFolder = "medium";

/// The longest edge of the smaller web-sized copies.
inline constexpr std::int32_t SiteMediumSize = 800;

/// The folder below the site folder that holds the published originals, mirroring the image
/// folders.
inline constexpr const char* SiteOriginalsFolder = "originals";

/// The site folder of a run, absolute and lexically normal, or an empty text when the options
/// ask for no site. Throws Error, before anything is written, when it is the image directory
/// or holds it (also through a link): the site's files could then replace images.
std::string siteFolder(const GalleryOptions& options);

/// The options a run of a site works with: the modern style with centred thumbnails below the site
/// folder, the first page its index, and nothing that a page would have to reach outside the
/// site folder (no background pattern from the image folder).
GalleryOptions siteRunOptions(const GalleryOptions& options, const std::string& site);

/// True when a run writes a site; the pages then link nothing outside the site folder.
inline bool isSite(const GalleryOptions& options)
{
    return !options.Web.SiteFolder.empty();
}

} // namespace lumigal
