// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/GalleryThumbnails.h"
#include "gallery/SiteOriginals.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/photos/PhotoOrder.h"
#include "gallery/photos/metadata/PhotoDetails.h"
#include "search/FileSearch.h"
#include "settings/GalleryOptions.h"

#include <optional>
#include <string>

namespace lumigal {

/// The pictures a run made besides its pages, each parallel to the search's found files; a set
/// the run did not make is empty.
struct RunPictures {
    const RunThumbnails& Thumbnails;
    const RunThumbnails& DenseThumbnails;
    const RunThumbnails& Large;
    const RunThumbnails& Medium;
    const SiteOriginals& Originals;
    /// Where the pictures of each photo lie below their folders.
    const PictureRenames& Renames;
};

/// Makes the cells of a run's pages: each photo's path, size and details, with the pictures
/// made for it relative to the site folder or the pages' folder. One object per thread: what it
/// reads is only read, and it keeps the texts of the last cell. Everything given must outlive it.
class PageCells {
public:
    PageCells(const GalleryOptions& options, const FileSearch& search, const PhotoDetails& details,
        const RunPictures& pictures);

    /// The cell of photo; its views stay valid until the next call.
    PageCell cellOf(const ShownPhoto& photo);

private:
    const GalleryOptions& m_options;
    const FileSearch& m_search;
    const PhotoDetails& m_details;
    const RunPictures& m_pictures;
    // Reused from cell to cell.
    std::string m_relativePath;
    std::string m_picturePath;
    std::string m_thumbSource;
    std::string m_largeSource;
    std::string m_originalSource;
    std::string m_denseSource;
    std::string m_mediumSource;
    std::optional<PhotoInfoView> m_info;
};

} // namespace lumigal
