// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageChain.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <string>

namespace lumigal {

/// Writes the pages of one run in the classic style: Windows-1252 text, CR LF lines, tables of
/// Column cells, font tags, and links that are file:// URLs when the output is named by a path.
/// Each group of images gets its own table; a page break inside a group continues it in a new
/// table on the next page. The plan must outlive the writer.
class ClassicPageWriter final : public PageChain {
public:
    /// The photos of setup decide whether a page links to a next one.
    ClassicPageWriter(const RunPlan& plan, const PageChainSetup& setup);

    /// Writes the head, the body tag, the caption and directory headings and, on later pages
    /// with several columns, the table that continues a group.
    void beginPage() override;
    /// Opens the group's table when there are several columns.
    void beginGroup() override;
    /// One image cell, in a row of the table when there are several columns.
    void writeCell(const PageCell& cell) override;
    /// Closes the group's row and table when open.
    void endGroup() override;
    /// Closes a table left open by a page break, writes the navigation and the end of the page.
    void endPage() override;

private:
    void writeNavigation();
    void writeLink(const std::string& target, bool useText, const std::string& text, const char* arrow);

    const std::int64_t m_totalImages;
    const std::string m_widthText;
    const std::string m_heightText;
    const std::string m_descriptionSize;
    const std::string m_navigationSize;
    const std::string m_urlPrefix;
    const std::string m_escapedUrlPrefix; ///< what every link starts with

    std::uint32_t m_columnIndex = 1;
    bool m_tableOpen = false;
    bool m_rowOpen = false;
    // Reused from cell to cell, so that a large gallery does not allocate per image.
    std::string m_url;
    std::string m_name;
    std::string m_thumbUrl;
};

/// "file://" + the image directory + "/" when the output is named by a path, else empty.
std::string imageUrlPrefix(const RunPlan& plan);

} // namespace lumigal
