// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/pages/PageNames.h"
#include "gallery/pages/PageOutput.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumigal {

/// What lasts from page to page in a writer of a chain of numbered pages (of any kind): the
/// open page and its index, the count of images written and the pages ended so far. Its open
/// page is removed with it unless committed, which keeps the promise of PageWriter.
class PageChain : public PageWriter {
public:
    void startAtPage(std::uint64_t page) override;
    bool pageIsFull() const override;
    std::int64_t imagesWritten() const override { return m_imagesWritten; }
    const std::vector<std::string>& pages() const override { return m_pages; }

protected:
    /// A chain of the pages setup names, of a run of plan; the plan must outlive it.
    PageChain(const RunPlan& plan, const PageChainSetup& setup);

    /// Makes the next page (page 0 on the first call) the current one, m_pageIndex.
    void advancePage();
    /// Advances to the next page, opens its temporary file and returns it.
    PageOutput& openPage(LineEnd lineEnd, const AtomicFileRules& rules);
    /// Puts the open page in place as the last of pages().
    void commitPage();

    const RunPlan& m_plan;
    const GalleryOptions& m_settings; ///< the plan's
    const PageNames m_names;
    /// When open, the pages are written into this folder under their file names, never through
    /// a link, instead of under their names as paths.
    FolderHandle m_folder;
    /// The image directory, which relative page names are relative to; opened with the first
    /// such page.
    FolderHandle m_imageFolder;
    std::unique_ptr<PageOutput> m_page;
    std::uint64_t m_firstPage = 0; ///< the page the first beginPage opens
    std::uint64_t m_pagesBegun = 0;
    std::uint64_t m_pageIndex = 0; ///< wide enough never to wrap onto page 0
    std::int64_t m_imagesWritten = 0;
    /// Told each page's name before it is opened, when set.
    const PageRecorder m_recordPage;

private:
    std::vector<std::string> m_pages;
};

} // namespace lumigal
