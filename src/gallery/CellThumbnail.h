// SPDX-License-Identifier: MIT
#pragma once

#include "thumbnails/ThumbnailMaker.h"

#include <string_view>

namespace lumigal {

/// The thumbnail a cell shows in place of its image. The view must stay valid while the cell
/// is written.
struct CellThumbnail {
    std::string_view Source; ///< relative to the page's folder, not yet escaped
    ThumbnailSize Size;
};

} // namespace lumigal
