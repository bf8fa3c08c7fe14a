// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoOrder.h"
#include "gallery/photos/metadata/PhotoDetails.h"
#include "gallery/plan/PictureSizes.h"
#include "settings/GalleryOptions.h"
#include "thumbnails/ThumbnailMaker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// The name of the first page of a site.
inline constexpr const char* SiteIndexName = "index.html";

/// One size of picture a run makes of every photo it found.
struct PlannedPictures {
    PictureSize Size;
    std::string Folder; ///< absolute and lexically normal
    /// The folder as the pages name it, relative to the site folder or the pages' folder, not
    /// yet escaped.
    std::string Source;
    ThumbnailSpec Box;
};

/// What a run does, decided once from the settings at its start: every step takes the plan
/// and none looks at the settings for what the plan decides. A site decides much: its pages
/// are modern, lie in the site folder with its index first, show thumbnails in the middle of
/// their columns and link nothing outside the folder (no images, no background pattern).
struct RunPlan {
    /// The settings as given: how the pages look and what they show. Where the plan below
    /// decides (the style, the output, the pictures, the background, the links to the images,
    /// the centring), the plan holds.
    GalleryOptions Settings;
    std::string SiteFolder; ///< absolute and lexically normal; empty: no site
    std::int32_t Style = ClassicStyle; ///< the modern style in a site
    std::string OutputFile; ///< the first page as the run names it to its caller
    /// The folder part of OutputFile as given (relative to the image folder when relative),
    /// empty for a page beside the images.
    std::string PageDir;
    std::string PageFolder; ///< the pages' folder, absolute and lexically normal
    std::string BackgroundPattern; ///< none in a site
    bool LinkImages = false; ///< each picture links to its image ("UsePreview"); never in a site
    bool Center = false; ///< always in a site
    /// The sizes of picture made of every photo, in the order of the table; none without
    /// thumbnails. In a site the thumbnails always are.
    std::vector<PlannedPictures> Pictures;
    bool Albums = false; ///< a site in albums
    bool Viewer = false; ///< a site with a page per photo
    bool Originals = false; ///< a site that publishes the originals
    PhotoOrderRules Order;
    DetailsWanted Details; ///< what the run reads of what the photos say
    /// A chain of pages may be written on two threads: not for a site, a run that can be
    /// cancelled (which writes its pages in order) or a process with one core.
    bool TwoThreads = false;

    bool site() const { return !SiteFolder.empty(); }
    /// The pictures of size this run makes, or none.
    const PlannedPictures* pictures(PictureSize size) const;
    /// The number of pages that show photos: one without UseAmount or photos.
    std::uint64_t pageCount(std::int64_t photos) const;
};

/// The plan of a run with settings; cancellable: the caller may cancel it. Throws Error, before
/// anything is looked at, when the site folder is the image directory or holds it (also
/// through a link: the site could replace images), or when the thumbnail folder is empty,
/// absolute, is or holds the image directory, or is something other than a folder (a symbolic
/// link is refused too).
RunPlan makeRunPlan(const GalleryOptions& settings, bool cancellable = false);

} // namespace lumigal
