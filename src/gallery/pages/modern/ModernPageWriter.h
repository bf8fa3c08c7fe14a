// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageChain.h"
#include "gallery/pages/modern/ModernCellText.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal {

/// Writes the grid pages of one chain in the modern style: HTML5 in UTF-8 with LF line ends, a
/// responsive grid, lazy loading and links relative to the page's own folder (never file://),
/// so that the folder can be published as it is. Groups of images flow on in one grid. Missing
/// folders of the output are created. In a site with a page per photo, each pictured cell links
/// to its photo's page (photoPagePath), which another writer of the chain writes. The plan must
/// outlive the writer.
class ModernPageWriter : public PageChain {
public:
    /// The photos of setup decide the number of pages; with a caption, every page shows it
    /// under its heading.
    ModernPageWriter(const RunPlan& plan, const PageChainSetup& setup);

    /// Writes everything up to the grid.
    void beginPage() override;
    /// Groups need no markup of their own.
    void beginGroup() override { }
    /// One figure of the grid; a picture that is a thumbnail always links to its image.
    void writeCell(const PageCell& cell) override;
    void endGroup() override { }
    /// Closes the grid and writes the navigation and the end of the page.
    void endPage() override;

protected:
    /// Writes what the current page shows before its cells, after the start of the grid.
    virtual void writeBeforeCells() { }
    /// True when the header starts with links back to other pages (writeTrail writes them).
    virtual bool hasTrail() const { return false; }
    virtual void writeTrail() { }

    std::string m_folderName; ///< the name the pages' heading and title show
    std::string m_styleSheet;
    std::string m_toSite; ///< the site folder as seen from the pages' folder: "../" per level
    /// The pages' folder relative to the site folder, ending in "/"; empty for the site folder.
    std::string m_folderInSite;
    std::int64_t m_cellsOnPage = 0; ///< the figures of the current page so far

private:
    void writeHead();
    void writeNavigation();
    std::string pageLink(std::uint64_t k) const;
    void writePicture(const PageCell& cell, const CellPicture* thumbnail, std::int32_t width, std::int32_t height);

    const std::uint64_t m_pageCount;
    const PhotoCaption m_albumCaption;
    ModernCellText m_text;
    // Reused from cell to cell, so that a large gallery does not allocate per image.
    std::string m_target; ///< where the picture links to; empty for none
    std::string m_srcset;
};

} // namespace lumigal
