// SPDX-License-Identifier: MIT
#include "gallery/pages/PageChain.h"

#include "common/PathRules.h"

namespace lumigal {

// Takes a writer through its numbered pages: openPage moves the index on and opens that page's
// output, and commitPage puts it in place and lists its name. Index and image count together
// decide when a page is full, so startAtPage shifts both and must come before the first openPage.
PageChain::PageChain(const RunPlan& plan, const PageChainSetup& setup)
    : m_plan(plan)
    , m_settings(plan.Settings)
    , m_names(setup.FirstPage, plan.Settings.LastDir)
    , m_recordPage(setup.Record)
{
}

void PageChain::startAtPage(std::uint64_t page)
{
    m_firstPage = page;
    // Counts the skipped pages as full: starting at page 3 with 10 images a page gives 30, and
    // pageIsFull turns true at 40.
    m_imagesWritten = static_cast<std::int64_t>(page) * m_settings.Amount;
}

bool PageChain::pageIsFull() const
{
    return static_cast<std::uint64_t>(m_imagesWritten)
        >= static_cast<std::uint64_t>(m_settings.Amount) * (m_pageIndex + 1);
}

void PageChain::advancePage()
{
    m_pageIndex = m_firstPage + m_pagesBegun++;
}

PageOutput& PageChain::openPage(LineEnd lineEnd, const AtomicFileRules& rules)
{
    advancePage();
    std::string name = m_names.file(m_pageIndex);
    // A later page may be named relative to the image folder, when the pages lie inside it.
    if (m_recordPage)
        m_recordPage(paths::makeAbsoluteNormal(name, m_settings.LastDir));
    // Only the file name is used here, so m_folder must already be the folder the page belongs in.
    if (m_folder) {
        m_page = std::make_unique<PageOutput>(m_folder, std::string(paths::fileName(name)), lineEnd);
        return *m_page;
    }
    if (!paths::isAbsolute(name) && !m_imageFolder)
        m_imageFolder = FolderHandle::open(m_settings.LastDir, false);
    m_page = std::make_unique<PageOutput>(std::move(name), lineEnd, rules, m_imageFolder ? &m_imageFolder : nullptr);
    return *m_page;
}

void PageChain::commitPage()
{
    m_page->commit();
    m_page.reset();
    m_pages.push_back(m_names.file(m_pageIndex));
}

} // namespace lumigal
