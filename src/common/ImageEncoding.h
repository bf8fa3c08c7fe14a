// SPDX-License-Identifier: MIT
#pragma once

namespace lumigal {

/// The file formats a thumbnail is written in. Here rather than with the thumbnails so that
/// the table of source formats (settings) can name the one each format gets.
enum class ImageEncoding {
    Jpeg, ///< no transparency: a transparent part is flattened onto white
    Png,
};

} // namespace lumigal
