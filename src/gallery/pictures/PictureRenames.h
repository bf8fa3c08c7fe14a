// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/FoundFormats.h"
#include "search/FileSearch.h"
#include "settings/ImageFormats.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumigal {

/// The photos of a run whose pictures take another name than thumbnailRelativePath gives, since
/// they would share it with another photo's: "a.webp" (whose pictures get ".jpg" appended) and
/// "a.webp.jpg" (which keep the photo's name) would show one picture. Both photos of such a pair
/// are renamed (twinPicturePath), every other keeps its name, so nearly always the map is empty
/// and no existing picture changes its name. By found file, the path below a picture folder.
using PictureRenames = std::unordered_map<std::size_t, std::string>;

/// The renames of the photos found, formats being the search's groups of images. Each photo
/// then has a picture path of its own among them.
PictureRenames pictureRenames(const FileSearch& found, const std::vector<FoundFormat>& formats);

/// The path below a picture folder of the pictures of found photo i, whose path below the image
/// directory is imageRelativePath.
std::string picturePath(
    const PictureRenames& renames, std::size_t i, std::string_view imageRelativePath, const ImageFormat& format);

} // namespace lumigal
