// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/AlbumPlace.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CreateGallery.h"
#include "gallery/site/SiteAlbums.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// What the pages of a site's albums show of its photos.
struct AlbumPhotos {
    /// The cell of a photo; its views stay valid until the next call.
    std::function<PageCell(const ShownPhoto& photo)> Cell;
    /// The thumbnail of a photo, when it has one.
    std::function<std::optional<AlbumCover>(const ShownPhoto& photo)> Cover;
    /// The description of the top album, from its folder.
    std::optional<PhotoCaption> TopCaption;
};

/// What writing the albums gave.
struct AlbumPagesWritten {
    std::vector<std::string> Pages; ///< every page, the top album's first
    std::vector<std::string> PhotoPages; ///< the pages of single photos, relative to the site folder
    std::vector<std::string> Warnings; ///< with captions: the problems of the albums' descriptions
};

/// Writes the pages of every album of plan's site: the top album's pages where the plan's first
/// page lies, every other album's in
/// its folder below "albums/", each album's photos paged as the settings say, its albums as cards
/// before its photos, a trail back to the top on every page but the top album's. With captions,
/// each album below the top takes its description from its folder as the top album does.
/// Callbacks follow the cells and pages as for one album; a cancel is heeded before each cell.
/// record, when given, is told each page's name before it is written (PageWriter::setPageRecorder).
/// Throws as the writers do; pages completed before a failure stay.
AlbumPagesWritten writeSiteAlbums(const RunPlan& plan, const std::vector<SiteAlbum>& albums, const AlbumPhotos& photos,
    const GalleryCallbacks& callbacks, const PageRecorder& record = {});

} // namespace lumigal
