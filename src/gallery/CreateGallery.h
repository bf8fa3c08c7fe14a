#pragma once

#include "gallery/GalleryRun.h"
#include "search/FileFind.h"
#include "settings/GalleryOptions.h"

namespace lumigal {

/// What the window shows in its "Info" box, and the CLI prints, when nothing is found. "\r"
/// stands for a line break.
inline constexpr const char* NoImagesText = "In this directory\rno images exists";
inline constexpr const char* NoImagesCaption = "Info";

enum class GalleryOutcome {
    PagesWritten, ///< at least one image was found and every page was written
    NoImages, ///< nothing found; nothing was written
};

/// The "Create file" run: makes LastDir the current directory, searches it for the ticked
/// extensions and writes the page or chain of pages. Failures (a directory that cannot be
/// entered, a page that cannot be written, a page name that is one of the images) are thrown
/// as lumigal::Error; pages completed before a failure stay, nothing is left half-written.
/// The search object is the caller's so that the window can keep its own instance.
GalleryOutcome createGallery(const GalleryOptions& options, GalleryRun& run, FileSearch& fileFind);

/// The same with a fresh search object.
GalleryOutcome createGallery(const GalleryOptions& options, GalleryRun& run);

} // namespace lumigal
