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

/// Writes the pages of one run and owns everything that lasts from page to page: the open
/// page, its index, the open table and row, the count of images written. Its steps are called
/// by the run in this order: beginPage, then per group of images beginGroup, writeCell for
/// each image (endPage and beginPage between two cells when pageIsFull), endGroup, and endPage
/// at the end. No step calls another. A writer destroyed with a page still open removes that
/// page's temporary file: pages already ended stay, none is left half-written.
class GalleryWriter : public PageChain {
public:
    /// totalImages is what the run found; it decides whether a page links to a next one.
    GalleryWriter(const GalleryOptions& options, std::int64_t totalImages);

    /// Opens the next page (page 0 on the first call) and writes the head, the body tag, the
    /// caption and directory headings and, on later pages with several columns, the table
    /// that continues a group.
    void beginPage();

    /// Starts a group of cells (the images of one extension): opens its table when there are
    /// several columns.
    void beginGroup();

    /// One image cell; relativePath is the image's path below the image directory. With a
    /// thumbnail, the picture is the thumbnail at its own size and still links to the image.
    void writeCell(std::string_view relativePath, std::int64_t size, std::optional<CellThumbnail> thumbnail = {});

    /// Closes the group's row and table when open.
    void endGroup();

    /// Closes a table left open by a page break, writes the navigation and the end of the
    /// page, and puts the page in place. Returns its name as pageNames().file gives it.
    const std::string& endPage();

private:
    void writeNavigation();
    void writeLink(const std::string& target, bool useText, const std::string& text, const char* arrow);

    const std::int64_t m_totalImages;
    const std::string m_widthText;
    const std::string m_heightText;
    const std::string m_descriptionSize;
    const std::string m_navigationSize;
    const std::string m_urlPrefix;

    std::uint32_t m_columnIndex = 1;
    bool m_tableOpen = false;
    bool m_rowOpen = false;
    // Reused from cell to cell, so that a large gallery does not allocate per image.
    std::string m_url;
    std::string m_name;
    std::string m_thumbUrl;
};

/// "1234567" becomes "1234.567": one "." before the last three digits.
std::string formatSizeText(const std::string& digits);

/// "file://" + the image directory + "/" when the output is named by a path, else empty.
std::string imageUrlPrefix(const GalleryOptions& options);

} // namespace lumigal
