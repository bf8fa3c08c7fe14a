// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal {

/// The folder below the site folder that holds the published originals, mirroring the image
/// folders.
inline constexpr const char* SiteOriginalsFolder = "originals";

/// The page of a site's photo number (counted from 1 over its album) relative to the site
/// folder, not yet escaped: "view/" and its path with ".html" added, or "photo-NUMBER.html" in
/// its folder when that name would be too long for a file system.
std::string photoPagePath(std::string_view relativePath, std::uint64_t number);

} // namespace lumigal
