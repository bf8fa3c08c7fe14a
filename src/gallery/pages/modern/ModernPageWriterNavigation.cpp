// SPDX-License-Identifier: MIT
#include "common/PathRules.h"
#include "gallery/pages/modern/ModernLinkText.h"
#include "gallery/pages/modern/ModernPageWriter.h"
#include "html/WebText.h"

namespace lumigal {

namespace {
// Page numbers shown on each side of the current page; the first and last always show.
constexpr std::uint64_t NearbyPages = 2;
} // namespace

std::string ModernPageWriter::pageLink(std::uint64_t k) const
{
    // Every page lies in the same folder.
    return web::url(paths::fileName(m_names.file(k)));
}

void ModernPageWriter::writeNavigation()
{
    PageOutput& page = *m_page;
    const std::uint64_t k = m_pageIndex;
    const std::uint64_t last = m_pageCount - 1;

    page.line("<nav aria-label=\"Pages\">");
    if (k > 0)
        page.line("<a href=\"" + pageLink(k - 1) + "\" rel=\"prev\">" + previousLinkText(m_settings) + "</a>");
    bool gap = false;
    for (std::uint64_t i = 0; i <= last; ++i) {
        const bool shown = i == 0 || i == last || (i + NearbyPages >= k && i <= k + NearbyPages);
        if (!shown) {
            if (!gap)
                page.line("<span>&hellip;</span>");
            gap = true;
            // Jump over the hidden run, so that a chain of thousands of pages stays fast.
            i = i < k ? k - NearbyPages - 1 : last - 1;
            continue;
        }
        gap = false;
        const std::string number = std::to_string(i + 1);
        page.line(i == k ? "<a href=\"" + pageLink(i) + "\" aria-current=\"page\">" + number + "</a>"
                         : "<a href=\"" + pageLink(i) + "\">" + number + "</a>");
    }
    if (k < last)
        page.line("<a href=\"" + pageLink(k + 1) + "\" rel=\"next\">" + nextLinkText(m_settings) + "</a>");
    page.line("</nav>");
}

void ModernPageWriter::endPage()
{
    PageOutput& page = *m_page;
    page.line("</main>");
    if (m_pageCount > 1)
        writeNavigation();
    page.line("</body>");
    page.line("</html>");
    commitPage();
}

} // namespace lumigal
