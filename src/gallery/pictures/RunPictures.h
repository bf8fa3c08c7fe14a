// SPDX-License-Identifier: MIT
#pragma once

#include "common/RunLock.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/pictures/PictureRenames.h"
#include "gallery/pictures/SiteOriginals.h"
#include "gallery/plan/RunPlan.h"
#include "search/FileSearch.h"
#include "thumbnails/ThumbnailBatch.h"
#include "thumbnails/ThumbnailMaker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// The pictures of one size of a run's images, parallel to the search's found files.
struct RunThumbnails {
    /// The size of each image's picture, nothing for an image that cannot be read; empty for a
    /// size the run does not make.
    std::vector<std::optional<ThumbnailSize>> Sizes;
    /// The images that cannot be read, in the order found.
    std::vector<std::string> Unreadable;
    /// The images not decoded for their size (the "[Thumbnails]" key "MaxPixels"), in the order found.
    std::vector<OversizedImage> TooLarge;
    /// The images not decoded since they link outside the image folder, in the order found.
    std::vector<std::string> LinkedOutside;
    /// The formats of which images were found that the imaging library cannot read, in the
    /// order of the table; their images got no thumbnail and were never decoded.
    std::vector<UnreadableFormat> UnreadableFormats;
    /// The run's lock on the pictures' folder, to be held until the pages that show these
    /// pictures are written; none when the folder is the pages' own (locked already).
    std::unique_ptr<RunLock> Lock;
};

/// What a run says of an image too large for its thumbnails: "the image "<path>" has
/// 12000x9000 pixels, more than the limit of 100000000 ([Thumbnails] MaxPixels)", the path as
/// it is.
std::string oversizedImageText(const OversizedImage& image);

/// Whether the imaging library reads a format; asked once per format added later (not
/// ImageFormat::Established) of which images were found.
using FormatReadable = std::function<bool(const ImageFormat& format)>;

/// The imaging library's own answer (it is loaded to give it).
bool imagingReads(const ImageFormat& format);

/// The pictures of every size a run makes, by size; a size it does not make is empty.
using RunPictureSets = std::array<RunThumbnails, PictureSizeCount>;

/// Makes (or keeps, when up to date) every size of picture plan makes of every image found, on
/// all cores, from one decode of each image: one that is up to date in every folder is not
/// decoded at all. Each picture lies at picturePath below its size's folder (renames:
/// pictureRenames of found and formats), in its format's encoding (formats: the search's groups
/// of images). progress counts images, called on the calling thread after each. The images of
/// a format that readable denies get none. Before anything is written no folder may be (or lie
/// in) one of the run's page names; then each is created (the part below the pages' folder
/// never through a link) and locked. In a site, the pictures the folders' indexes list of
/// photos not found (or linking outside the image folder) are removed. Each size made repeats
/// the lists of unreadable images and formats. Throws Error or IoError as makeThumbnailSets does,
/// and CancelledError when cancelled (asked on the calling thread after each image) turns true.
RunPictureSets makeRunPictures(const RunPlan& plan, const FileSearch& found, const std::vector<FoundFormat>& formats,
    const PictureRenames& renames, const std::function<void(std::int64_t done, std::int64_t total)>& progress,
    const FormatReadable& readable = imagingReads, const std::function<bool()>& cancelled = {});

/// In a site: removes from the picture folder (absolute, below the site folder) that this run
/// makes nothing in the pictures its index lists of photos not found, as makeRunPictures
/// removes them in its own folders; a missing folder stays missing.
void removeOtherPictures(const RunPlan& plan, const std::string& folder, const FileSearch& found,
    const std::vector<FoundFormat>& formats, const PictureRenames& renames);

/// The pictures a run made besides its pages, each parallel to the search's found files; a set
/// the run did not make is empty.
struct RunPictures {
    const RunPictureSets& Sets;
    const SiteOriginals& Originals;
    /// Where the pictures of each photo lie below their folders.
    const PictureRenames& Renames;
};

/// The name of the file that marks a folder as a thumbnail folder; a run with thumbnails
/// never searches such a folder for images.
std::string thumbnailFolderMarker();

/// The page's src of a picture in folder (relative to the site folder or the pages' folder):
/// folder + "/" + the path of the picture below it (picturePath); not yet escaped.
std::string pictureSource(std::string_view folder, std::string_view picturePath);

} // namespace lumigal
