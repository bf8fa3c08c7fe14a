// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageChain.h"
#include "gallery/pages/modern/PhotoViewerPages.h"
#include "gallery/pages/modern/ReadableSize.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumigal {

/// Writes the pages of one run in the modern style: HTML5 in UTF-8 with LF line ends, a
/// responsive grid, lazy loading and links relative to the page's own folder (never file://),
/// so that the folder can be published as it is. Groups of images flow on in one grid. Missing
/// folders of the output are created. The plan must outlive the writer.
class ModernPageWriter final : public PageChain {
public:
    /// The pages from firstPage on; totalImages, what the run found, decides the number of pages.
    ModernPageWriter(const RunPlan& plan, const std::string& firstPage, std::int64_t totalImages);

    /// Writes everything up to the grid.
    void beginPage() override;
    /// Groups need no markup of their own.
    void beginGroup() override { }
    /// One figure of the grid; a picture that is a thumbnail always links to its image.
    void writeCell(const PageCell& cell) override;
    void endGroup() override { }
    /// Closes the grid and writes the navigation and the end of the page.
    const std::string& endPage() override;
    /// With captions: the description under the heading of every page.
    void setAlbumCaption(const PhotoCaption& caption) override { m_albumCaption = caption; }
    /// In a site of albums: the pages go into the album's folder and lead to the other albums.
    void setAlbumPlace(AlbumPlace place) override;
    void setPageRecorder(PageRecorder record) override { m_recordPage = std::move(record); }
    /// In a site with the viewer: writes the page of each photo.
    void finish() override;
    std::vector<std::string> finishedPages() const override;

private:
    void writeHead();
    void writeTrail();
    void writeAlbumCards();
    /// The link from the album's pages to the page of an album (relative to the site folder).
    std::string albumHref(std::string_view page) const;
    void writeNavigation();
    std::string pageLink(std::uint64_t k) const;
    /// With captions from the photos: sets m_plainAlt to the alt text of a cell, not yet escaped.
    void setAltText(const PageCell& cell);
    /// Appends the markup inside a cell's figcaption to caption; nothing when it has none.
    void appendCellCaption(std::string& caption, const PageCell& cell) const;
    void writePicture(const PageCell& cell, const CellPicture* thumbnail, std::string_view alt, std::int32_t width,
        std::int32_t height);
    /// Sets m_imageUrl and m_pathText for the path of a cell's image.
    void escapePath(std::string_view path);

    const std::uint64_t m_pageCount;
    const std::string m_imagePrefix; ///< the image directory as seen from the pages' folder
    std::string m_folderName;
    std::string m_styleSheet;
    /// In a site with the viewer: each pictured cell links to a page of its own.
    std::optional<PhotoViewerPages> m_viewer;
    PhotoCaption m_albumCaption;
    /// In a site of albums: where the album's pages lie and what leads to the other albums.
    std::optional<AlbumPlace> m_place;
    std::string m_toSite; ///< the site folder as seen from the pages' folder: "../" per level

    std::int64_t m_cellsOnPage = 0;
    // The parts of the current cell, reused from cell to cell so that a large gallery does not
    // allocate per image.
    std::string m_cellFolder; ///< the folder part of the last image's path, with its "/"
    std::string m_cellFolderUrl; ///< m_imagePrefix and that folder as a link
    std::string m_cellFolderText; ///< the folder as text
    std::string m_imageUrl;
    std::string m_pathText; ///< the image's path as text
    std::size_t m_cellFolderTextSize = 0; ///< where its name begins in m_pathText
    std::string m_plainAlt; ///< with captions: the alt text, not yet escaped
    std::string m_alt; ///< the same escaped
    std::string m_target; ///< where the picture links to; empty for none
    std::string m_caption;
    std::string m_srcset;
};

} // namespace lumigal
