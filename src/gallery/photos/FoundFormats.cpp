// SPDX-License-Identifier: MIT
#include "gallery/photos/FoundFormats.h"

#include <utility>

namespace lumigal {

// Carries one list of formats through a search: the ticked table entries become patterns, and the
// results are matched back to them by position alone, so searchFor and foundFormats must get the
// same list in the same order.
std::vector<const ImageFormat*> tickedFormats(const GalleryOptions& options)
{
    std::vector<const ImageFormat*> formats;
    // By reference, since the address kept must be that of the table's entry, not of a loop copy.
    for (const ImageFormat& format : ImageFormats)
        if (options.*format.Enabled)
            formats.push_back(&format);
    return formats;
}

void searchFor(FileSearch& search, const std::vector<const ImageFormat*>& formats)
{
    std::vector<std::string> patterns;
    patterns.reserve(formats.size());
    for (const ImageFormat* format : formats)
        patterns.emplace_back(format->Pattern);
    search.setPatternList(std::move(patterns));
}

std::vector<FoundFormat> foundFormats(const FileSearch& search, const std::vector<const ImageFormat*>& formats)
{
    // One search found every format; its results come grouped by pattern, so each group is the
    // slice its own search would have found.
    std::vector<FoundFormat> found;
    found.reserve(formats.size());
    // Slice i holds what pattern i matched, and searchFor made that pattern from formats[i].
    for (std::size_t i = 0; i < formats.size(); ++i)
        found.push_back(FoundFormat { formats[i], search.patternSlice(i) });
    return found;
}

std::string unreadableFormatText(const UnreadableFormat& format, bool site)
{
    // Just 1 is singular: 1 gives "1 image was shown as a file", 3 gives "3 images were shown as
    // files".
    const bool one = format.Images == 1;
    const std::string images = std::to_string(format.Images) + (one ? " image" : " images");
    return std::string(format.Format->Key) + " images cannot be read by the installed imaging library; "
        + (site ? "the site shows no picture of its " + images
                : images + (one ? " was shown as a file" : " were shown as files"));
}

} // namespace lumigal
