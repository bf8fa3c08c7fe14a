// SPDX-License-Identifier: MIT
#include "gallery/FontMarkup.h"
#include "gallery/GalleryWriter.h"
#include "html/ClassicText.h"

#include "BuildConfig.h"

namespace lumigal {

// One navigation link: the custom text (in the navigation font when chosen) or the arrow.
void GalleryWriter::writeLink(const std::string& target, bool useText, const std::string& text, const char* arrow)
{
    PageOutput& page = *m_page;
    const std::string open = "    <A HREF=\"" + escapeUrl(target) + "\">";
    // An empty custom text falls back to the arrow, so the link keeps something to click. The
    // arrow goes out as it is because callers pass it already written as entities.
    if (!useText || text.empty()) {
        page.line(open + "<B>" + arrow + "</B></A>");
    } else if (m_options.UseNavFont) {
        page.piece(open);
        page.piece(navigationFontText(m_options.NavFont, m_navigationSize, text));
        page.line("</A>");
    } else {
        page.line(open + "<B>" + encodeHtml(text) + "</B></A>");
    }
}

void GalleryWriter::writeNavigation()
{
    PageOutput& page = *m_page;
    const std::uint64_t k = m_pageIndex;
    page.line("<P>");
    page.line("<TABLE BORDER=\"0\" CELLSPACING=\"8\" CELLPADDING=\"8\" WIDTH=\"100%\">");
    page.line("  <TR>");
    page.line("    <TD width=\"50%\"><P ALIGN=Right>");
    // k is unsigned, so on page 0 k - 1 would wrap around.
    if (k > 0)
        writeLink(m_names.link(k - 1), m_options.UsePreviousText, m_options.TextPreviousImageFile, "&lt;&lt;--");
    page.line("   </TD>");
    page.line("    <TD width=\"50%\">");
    // A full page can still be the last: with Amount 10 and 20 images, page 1 is full, but 20 < 20
    // fails and no next link appears.
    if (pageIsFull() && m_imagesWritten < m_totalImages)
        writeLink(m_names.link(k + 1), m_options.UseNextText, m_options.TextNextImageFile, "--&gt;&gt;");
    page.line("   </TD>");
    page.line("  </TR>");
    page.line("</TABLE>");
}

const std::string& GalleryWriter::endPage()
{
    PageOutput& page = *m_page;
    if (m_tableOpen && (!m_options.UseAmount || pageIsFull())) {
        if (m_columnIndex != 1)
            page.line("</TR>");
        page.line("</TABLE>");
        m_tableOpen = false;
    }
    // The count covers the run, so with Amount 10 and 23 images the short page 2 still gets its
    // link back, while a run of 7 images gets no navigation.
    if (m_options.UseAmount && m_imagesWritten >= m_options.Amount)
        writeNavigation();
    if (m_options.Center)
        page.line("</CENTER>");
    page.line("</BODY>");
    page.line(std::string("<!-- Created with Lumigal2HTML-File  Download: ") + config::DownloadUrl + " -->");
    page.line("</HTML>");
    // This must come last, since commitPage destroys the output that page refers to.
    return commitPage();
}

} // namespace lumigal
