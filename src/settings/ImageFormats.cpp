// SPDX-License-Identifier: MIT
#include "settings/ImageFormats.h"

#include <algorithm>
#include <stdexcept>

namespace lumigal {

const ImageFormat& imageFormat(bool GalleryOptions::*enabled)
{
    // Rows are compared by member pointer, not by the option's value; the returned reference
    // points into the static table.
    const auto found = std::ranges::find(ImageFormats, enabled, &ImageFormat::Enabled);
    if (found == ImageFormats.end())
        throw std::logic_error("the option ticks no image format");
    return *found;
}

} // namespace lumigal
