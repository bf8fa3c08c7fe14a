// SPDX-License-Identifier: MIT
#pragma once

#include "search/FileSearch.h"
#include "settings/GalleryOptions.h"
#include "settings/ImageFormats.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumigal {

/// The formats that options tick, in the order of the table.
std::vector<const ImageFormat*> tickedFormats(const GalleryOptions& options);

/// Hands search one pattern per format, in their order, replacing its patterns.
void searchFor(FileSearch& search, const std::vector<const ImageFormat*>& formats);

/// The images a run found of one format: a slice of its search's results.
struct FoundFormat {
    const ImageFormat* Format;
    FileSearch::Slice Found;
};

/// After a search of one start directory for formats (searchFor): each format's images, in
/// the order of formats.
std::vector<FoundFormat> foundFormats(const FileSearch& search, const std::vector<const ImageFormat*>& formats);

/// A format whose images were found but which the imaging library cannot read, so that they
/// got no thumbnail.
struct UnreadableFormat {
    const ImageFormat* Format;
    std::size_t Images; ///< how many were found
    bool operator==(const UnreadableFormat&) const = default;
};

/// What the run says once about such a format: "HEIC images cannot be read by the installed
/// imaging library; 3 images were shown as files", or in a site, which shows no picture of them,
/// "...; the site shows no picture of its 3 images".
std::string unreadableFormatText(const UnreadableFormat& format, bool site = false);

} // namespace lumigal
