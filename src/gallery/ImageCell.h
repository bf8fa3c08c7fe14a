// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace lumigal {

/// What a page shows of one image. The views must stay valid while the cell is written.
struct ImageCell {
    std::string_view RelativePath; ///< the image below the image directory
    std::int64_t Size = 0; ///< the image file's size in bytes
    /// A smaller copy shown in place of the image, relative to the page's folder; empty for none.
    std::string_view ThumbnailPath;
    std::int32_t ThumbnailWidth = 0; ///< the thumbnail's real width in pixels, 0 when unknown
    std::int32_t ThumbnailHeight = 0; ///< the thumbnail's real height in pixels, 0 when unknown
};

} // namespace lumigal
