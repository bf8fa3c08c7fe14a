// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/AlbumPlace.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/photos/PhotoOrder.h"
#include "gallery/photos/metadata/PhotoDetails.h"
#include "gallery/pictures/RunPictures.h"
#include "gallery/plan/RunPlan.h"
#include "search/FileSearch.h"

#include <array>
#include <optional>
#include <string>

namespace lumigal {

/// Makes the cells of a run's pages: each photo's path, size and details, with the pictures
/// made for it relative to the site folder or the pages' folder. One object per thread: what it
/// reads is only read, and it keeps the texts of the last cell. Everything given must outlive it.
class CellMaker {
public:
    CellMaker(const RunPlan& plan, const FileSearch& search, const PhotoDetails& details, const RunPictures& pictures);

    /// The cell of photo; its views stay valid until the next call.
    PageCell cellOf(const ShownPhoto& photo);

    /// The pictures of photo that an album's card shows, when it has any.
    std::optional<AlbumCover> coverOf(const ShownPhoto& photo);

private:
    const RunPlan& m_plan;
    const FileSearch& m_search;
    const PhotoDetails& m_details;
    const RunPictures& m_pictures;
    // Reused from cell to cell.
    std::string m_relativePath;
    std::string m_picturePath;
    std::array<std::string, PictureSizeCount> m_sources;
    std::string m_originalSource;
    std::string m_detailsLine;
    std::optional<PhotoInfoView> m_info;
};

} // namespace lumigal
