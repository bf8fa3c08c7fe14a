// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/CellThumbnail.h"
#include "gallery/PageChain.h"
#include "settings/GalleryOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// Writes the pages of one run in the modern style: HTML5 in UTF-8 with LF line ends, a
/// responsive grid, lazy loading and links relative to the page's own folder (never file://),
/// so that the folder can be published as it is. Its steps and their order are those of
/// GalleryWriter; groups of images flow on in one grid. Missing folders of the output are
/// created; a writer destroyed with a page still open removes that page's temporary file.
class ModernPageWriter : public PageChain {
public:
    /// totalImages is what the run found; it decides the number of pages.
    ModernPageWriter(const GalleryOptions& options, std::int64_t totalImages);

    /// Opens the next page (page 0 on the first call) and writes everything up to the grid.
    void beginPage();
    /// Groups need no markup of their own.
    void beginGroup() { }
    /// One image cell; relativePath is the image's path below the image directory. With a
    /// thumbnail, the picture is the thumbnail at its own size and links to the image.
    void writeCell(std::string_view relativePath, std::int64_t size, std::optional<CellThumbnail> thumbnail = {});
    void endGroup() { }

    /// Closes the grid, writes the navigation and puts the page in place. Returns its name as
    /// pageNames().file gives it.
    const std::string& endPage();

private:
    void writeHead();
    void writeNavigation();
    std::string pageLink(std::uint64_t k) const;

    const std::uint64_t m_pageCount;
    const std::string m_imagePrefix; ///< the image directory as seen from the pages' folder
    const std::string m_folderName;
    const std::string m_styleSheet;

    std::int64_t m_cellsOnPage = 0;
};

/// A file size as people read it: "1 byte", "999 bytes", "1.2 KB", "15.0 MB", "120 MB"
/// (units of 1024; one decimal below 100).
std::string readableSize(std::int64_t bytes);

} // namespace lumigal
