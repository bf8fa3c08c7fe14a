// SPDX-License-Identifier: MIT
#include "gallery/pages/PageChain.h"

#include "common/PathRules.h"

namespace lumigal {

PageChain::PageChain(const RunPlan& plan, const std::string& firstPage)
    : m_plan(plan)
    , m_settings(plan.Settings)
    , m_names(firstPage, plan.Settings.LastDir)
{
}

void PageChain::startAtPage(std::uint64_t page)
{
    m_firstPage = page;
    m_imagesWritten = static_cast<std::int64_t>(page) * m_settings.Amount;
}

bool PageChain::pageIsFull() const
{
    return static_cast<std::uint64_t>(m_imagesWritten)
        >= static_cast<std::uint64_t>(m_settings.Amount) * (m_pageIndex + 1);
}

PageOutput& PageChain::openPage(LineEnd lineEnd, const AtomicFileRules& rules)
{
    m_pageIndex = m_firstPage + m_pages.size();
    std::string name = m_names.file(m_pageIndex);
    // A later page may be named relative to the image folder, when the pages lie inside it.
    if (m_recordPage)
        m_recordPage(paths::makeAbsoluteNormal(name, m_settings.LastDir));
    if (m_folder) {
        m_page = std::make_unique<PageOutput>(m_folder, std::string(paths::fileName(name)), lineEnd);
        return *m_page;
    }
    if (!paths::isAbsolute(name) && !m_imageFolder)
        m_imageFolder = FolderHandle::open(m_settings.LastDir, false);
    m_page = std::make_unique<PageOutput>(std::move(name), lineEnd, rules, m_imageFolder ? &m_imageFolder : nullptr);
    return *m_page;
}

const std::string& PageChain::commitPage()
{
    m_page->commit();
    m_page.reset();
    m_pages.push_back(m_names.file(m_pageIndex));
    return m_pages.back();
}

} // namespace lumigal
