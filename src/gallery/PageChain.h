// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/PageNames.h"
#include "gallery/PageOutput.h"
#include "settings/GalleryOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumigal {

/// What lasts from page to page in either style's writer: the open page and its index, the
/// count of images written and the pages ended so far. A writer destroyed with a page still
/// open removes that page's temporary file: pages already ended stay.
class PageChain {
public:
    /// True when the current page holds its share of images; only meaningful with UseAmount.
    bool pageIsFull() const;

    std::int64_t imagesWritten() const { return m_imagesWritten; }
    const PageNames& pageNames() const { return m_names; }
    /// The pages ended so far, in order.
    const std::vector<std::string>& pages() const { return m_pages; }

protected:
    explicit PageChain(const GalleryOptions& options);
    ~PageChain() = default;
    PageChain(const PageChain&) = delete;
    PageChain& operator=(const PageChain&) = delete;

    /// Opens the temporary file of the next page (page 0 on the first call) and returns it.
    PageOutput& openPage(LineEnd lineEnd, const AtomicFileRules& rules);
    /// Puts the open page in place and returns its name as pageNames().file gives it.
    const std::string& commitPage();

    const GalleryOptions& m_options;
    const PageNames m_names;
    std::unique_ptr<PageOutput> m_page;
    std::uint64_t m_pageIndex = 0; ///< wide enough never to wrap onto page 0
    std::int64_t m_imagesWritten = 0;

private:
    std::vector<std::string> m_pages;
};

} // namespace lumigal
