// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageOutput.h"
#include "gallery/photos/PhotoInfo.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CellMaker.h"
#include "gallery/run/PageLoop.h"
#include "gallery/site/SiteAlbums.h"

#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// What writing the albums gave: every page (the top album's first) and the pages of single
/// photos, as PagesWritten has them, and with captions the problems of the albums' descriptions.
struct AlbumPagesWritten : PagesWritten {
    std::vector<std::string> Warnings;
};

/// Writes the pages of every album of plan's site with the page loop: the top album's pages
/// where the plan's first page lies, every other album's in its folder below "albums/", each
/// album's photos paged as the settings say, its albums as cards before its photos (each with
/// the pictures of the first photo below it that cells gives a cover), a trail back to the top
/// on every page but the top album's. topCaption is the top album's description; with
/// captions, each album below the top takes its description from its folder. The hooks follow
/// the cells (counted over every album) and pages as for one album; a cancel is heeded before
/// each cell. record, when given, is told each page's name before it is written. Throws as the
/// writers do; pages completed before a failure stay.
AlbumPagesWritten writeSiteAlbums(const RunPlan& plan, const std::vector<SiteAlbum>& albums, CellMaker& cells,
    const std::optional<PhotoCaption>& topCaption, const PageRunHooks& hooks, const PageRecorder& record = {});

} // namespace lumigal
