// SPDX-License-Identifier: MIT
#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/GalleryWriter.h"
#include "html/ClassicText.h"

namespace lumigal {

// Writes the image cells of an open page as HTML, in a table when Column is above 1 and one below
// another otherwise. A group opens the table, its cells open and close rows as the column index
// runs, and the group's end closes what is left. The flags for an open table and row carry that
// state between calls, so a group must be begun before its cells are written.
std::string formatSizeText(const std::string& digits)
{
    // Also keeps the subtraction below from wrapping: "999" stays as it is, "1000" becomes
    // "1.000".
    if (digits.size() <= 3)
        return digits;
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

std::string imageUrlPrefix(const GalleryOptions& options)
{
    if (paths::parentDir(options.OutputFile).empty())
        return {};
    return "file://" + paths::joinPath(options.LastDir, "");
}

void GalleryWriter::beginGroup()
{
    m_columnIndex = 1;
    if (m_options.Column > 1) {
        m_page->line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        m_tableOpen = true;
    }
}

void GalleryWriter::writeCell(std::string_view relativePath, std::int64_t size, std::optional<CellThumbnail> thumbnail)
{
    ++m_imagesWritten;
    PageOutput& page = *m_page;
    if (m_options.Column > 1) {
        if (m_columnIndex == 1) {
            page.line("  <TR VAlign=bottom>");
            m_rowOpen = true;
        }
        page.line("    <TD>");
    }

    m_url.clear();
    appendUrl(m_url, m_urlPrefix, relativePath);
    if (m_options.UsePreview) {
        page.piece("      <A HREF=\"");
        page.piece(m_url);
        page.line("\">");
    }
    page.piece("      <img src=\"");
    if (thumbnail) {
        // The thumbnail's own size: the browser need not scale it, and the layout is known early.
        m_thumbUrl.clear();
        appendEscaped(m_thumbUrl, thumbnail->Source, true);
        page.piece(m_thumbUrl);
        page.piece("\" width=");
        page.piece(std::to_string(thumbnail->Size.Width));
        page.piece(" height=");
        page.piece(std::to_string(thumbnail->Size.Height));
    } else {
        page.piece(m_url);
        page.piece("\"");
        if (m_options.UseWidth) {
            page.piece(" width=");
            page.piece(m_widthText);
        }
        if (m_options.UseHeight) {
            page.piece(" height=");
            page.piece(m_heightText);
        }
    }
    // Ends the img tag but leaves the closing A tag without its ">", which the next line supplies;
    // without a preview that same ">" ends the img tag.
    if (m_options.UsePreview)
        page.piece(" BORDER=\"0\"></A");
    page.line("><br>");

    // Opening and closing the font share this test, so the tags pair up and none is written around
    // nothing.
    const bool shown = !m_options.HideImageName || !m_options.HideImageSize;
    if (shown && m_options.UseFont)
        page.piece(descriptionFontOpen(m_options.Font, m_descriptionSize));
    if (!m_options.HideImageName) {
        m_name.clear();
        appendEscaped(m_name, relativePath, false);
        page.piece("      ");
        page.piece(m_name);
    }
    if (!m_options.HideImageSize) {
        page.piece("&nbsp;&nbsp;");
        page.piece(formatSizeText(std::to_string(size)));
        page.piece("&nbsp;byte");
    }
    if (shown && m_options.UseFont)
        page.piece(DescriptionFontClose);
    page.line("<p>");

    if (m_options.Column > 1) {
        page.line("    </TD>");
        ++m_columnIndex;
        // With Column 3 the index reaches 4 after the third cell, which closes the row and starts
        // again at 1.
        if (m_columnIndex > static_cast<std::uint32_t>(m_options.Column) && m_rowOpen) {
            m_columnIndex = 1;
            page.line("  </TR>");
            m_rowOpen = false;
        }
    }
}

void GalleryWriter::endGroup()
{
    if (!m_tableOpen)
        return;
    // The last row may be short: five images in three columns leave the second row open after two
    // cells.
    if (m_rowOpen) {
        m_page->line("  </TR>");
        m_rowOpen = false;
    }
    m_page->line("</TABLE>");
    m_tableOpen = false;
}

} // namespace lumigal
