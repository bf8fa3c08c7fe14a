// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/FoundFormats.h"
#include "search/FileSearch.h"
#include "settings/GalleryOptions.h"
#include "thumbnails/ThumbnailBatch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumigal {

/// What the window shows in its "Info" box, and the CLI prints, when nothing is found. "\r"
/// stands for a line break.
inline constexpr const char* NoImagesText = "In this directory\rno images exists";
inline constexpr const char* NoImagesCaption = "Info";

enum class GalleryOutcome {
    PagesWritten, ///< at least one image was found and every page was written
    NoImages, ///< nothing found; nothing was written
};

/// What a run did: its outcome and the pages it wrote, in order, each named as the run named
/// it (the first page under the output name as given: what "View file" opens).
struct GalleryResult {
    GalleryOutcome Outcome = GalleryOutcome::NoImages;
    std::vector<std::string> Pages;
    /// With thumbnails: the images that cannot be read, so got none and show as themselves.
    std::vector<std::string> Unreadable;
    /// The images that are links to files outside the image directory, never read: no
    /// thumbnail, no metadata, no original; they show as themselves.
    std::vector<std::string> LinkedOutside;
    /// With thumbnails: the formats the imaging library cannot read, each with the number of
    /// its images, which got none and show as themselves (unreadableFormatText says so).
    std::vector<UnreadableFormat> UnreadableFormats;
    /// With captions from the photos: the problems of their caption files and metadata, each
    /// naming its photo, which then shows the next caption there is.
    std::vector<std::string> CaptionWarnings;
    /// With thumbnails: the images of more pixels than the "[Thumbnails]" key "MaxPixels"
    /// allows, so got none (they are never decoded) and show as themselves.
    std::vector<OversizedImage> TooLarge;
    /// The run wrote a site, which links nothing outside its folder: an image without a picture
    /// shows no picture there.
    bool Site = false;
};

/// Hooks through which a caller follows a run; each may be left empty.
struct GalleryCallbacks {
    /// The number of images found, known before anything is written (also when it is 0).
    std::function<void(std::int64_t total)> CountKnown;
    /// With thumbnails, after each thumbnail made or found up to date (before any page); in a
    /// site with web-sized copies, done and total count the copies too.
    std::function<void(std::int64_t done, std::int64_t total)> ThumbnailMade;
    /// After each image cell, with the cells written so far. A run without Cancelled writes the
    /// later half of a chain of pages on a second thread: it is then called for the cells of
    /// the first half, counting the second's as they come, and once more at the end.
    std::function<void(std::int64_t written, std::int64_t total)> ImageWritten;
    /// After a page file is complete and in place, with its name as the run named it, in the
    /// order of the pages (the second thread's once the first half is done); also for the
    /// pages a failed run completed before its failure.
    std::function<void(const std::string& pageName)> PageWritten;
    /// Asked on the run's thread between steps (after the search, after each thumbnail, before
    /// each image cell): true ends the run with CancelledError, as a failure would end it. The
    /// pages complete stay, no temporary file is left, the lock is released and the thumbnails
    /// made so far stay, listed in their folder's index for the next run.
    std::function<bool()> Cancelled;
};

/// The "Create file" run: searches LastDir for the ticked formats (ImageFormats.h) and writes the
/// page or chain of pages, as the plan made of settings at its start says (RunPlan). Every
/// relative name of the settings (the output file first) is taken
/// relative to LastDir; the process's current directory is neither used nor changed, so a run
/// may go on a thread of its own. Failures (a directory that cannot be
/// entered, a page that cannot be written, a page name that is one of the images) are thrown
/// as lumigal::Error; pages completed before a failure stay, nothing is left half-written. A
/// cancel (GalleryCallbacks::Cancelled) throws CancelledError the same way.
/// The search object is the caller's so that the window can keep its own instance.
GalleryResult createGallery(const GalleryOptions& settings, const GalleryCallbacks& callbacks, FileSearch& search);

/// The same with a fresh search object.
GalleryResult createGallery(const GalleryOptions& settings, const GalleryCallbacks& callbacks = {});

} // namespace lumigal
