// SPDX-License-Identifier: MIT
#include "gallery/pages/classic/ClassicPageWriter.h"

#include "common/PathRules.h"
#include "gallery/pages/PageColors.h"
#include "gallery/pages/classic/FontMarkup.h"
#include "html/ClassicText.h"

#include "BuildConfig.h"

#include <charconv>

namespace lumigal {

namespace {

// Builds classic HTML pages from a run plan and a stream of cells. The free functions turn
// settings into markup, and the methods write to the page that beginPage opened, with a table
// around each group when there are several columns, until endPage adds the closing tags and
// commits. The column index and the table and row flags carry open tags from step to step, so the
// steps must run in the order PageWriter gives.
std::string backgroundAttribute(const RunPlan& plan)
{
    if (plan.BackgroundPattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string& imageDir = plan.Settings.LastDir;
    const std::string pattern = paths::isAbsolute(plan.BackgroundPattern)
        ? plan.BackgroundPattern
        : paths::makeAbsoluteNormal(plan.BackgroundPattern, imageDir);
    std::string url;
    if (paths::isInsideDir(pattern, imageDir))
        appendUrl(url, {}, paths::relativeToDir(pattern, imageDir));
    else
        appendUrl(url, "file://", pattern);
    return "BACKGROUND=\"" + url + "\" ";
}

// The size's digits with one "." before the last three ("1234567" is "1234.567"), written
// without a string of its own: one per cell adds up.
void writeSizeText(PageOutput& page, std::int64_t size)
{
    // to_chars writes no terminating zero, so the length comes from its end pointer. A 64-bit
    // integer needs at most 20 characters, so the call cannot run out of room.
    char digits[24];
    const std::size_t length
        = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, size).ptr - digits);
    if (length <= 3) {
        page.piece(std::string_view(digits, length));
        return;
    }
    page.piece(std::string_view(digits, length - 3));
    page.piece(".");
    page.piece(std::string_view(digits + length - 3, 3));
}

void writeTitleLine(PageOutput& page, const GalleryOptions& options)
{
    std::string title;
    if (options.UsePageCaption)
        title = encodeHtml(options.PageCaption);
    if (!options.HideImageDir)
        title.append(" ").append(encodeHtml(options.LastDir));
    page.line("  <TITLE>" + title + "</TITLE>");
}

void writeBodyTag(PageOutput& page, const RunPlan& plan)
{
    const GalleryOptions& options = plan.Settings;
    page.piece("<BODY " + backgroundAttribute(plan) + "BGCOLOR=#" + htmlColorHex(options.Color) + " ");
    if (wantsDarkText(options.Color))
        page.line("TEXT=\"#000000\" LINK=\"#000066\" VLINK=\"#666666\">");
    else
        page.line("TEXT=\"#ffffff\" LINK=\"#ffff99\" VLINK=\"#999999\">");
}

void writeCaptionBlock(PageOutput& page, const GalleryOptions& options)
{
    page.line("  <H1>");
    if (options.UseTitleFont)
        page.piece(titleFontOpen(options.TitleFont));
    page.line("    " + encodeHtml(options.PageCaption));
    if (options.UseTitleFont)
        page.line(TitleFontClose);
    page.line("  </H1>");
}

void writeDirectoryBlock(PageOutput& page, const GalleryOptions& options)
{
    page.line("  <H2>");
    if (options.UseTitleFont)
        page.line(titleFontOpen(options.TitleFont));
    page.line("    " + escapeName(options.LastDir));
    if (options.UseTitleFont)
        page.line(TitleFontClose);
    page.line("  </H2>");
    page.line("  <P>");
    page.line("    <HR>");
}

} // namespace

std::string imageUrlPrefix(const RunPlan& plan)
{
    if (plan.PageDir.empty())
        return {};
    // Joining an empty name ends the directory in "/", so a cell's relative path can follow the
    // prefix directly.
    return "file://" + paths::joinPath(plan.Settings.LastDir, "");
}

// Texts that stay the same for the run are built once here rather than per cell.
// m_escapedUrlPrefix is made from m_urlPrefix and must stay declared after it, since members are
// initialised in declaration order.
ClassicPageWriter::ClassicPageWriter(const RunPlan& plan, const PageChainSetup& setup)
    : PageChain(plan, setup)
    , m_totalImages(setup.Photos)
    , m_widthText(std::to_string(plan.Settings.PixelWidth))
    , m_heightText(std::to_string(plan.Settings.PixelHeight))
    , m_descriptionSize(htmlFontSize(plan.Settings.Font.Size))
    , m_navigationSize(htmlFontSize(plan.Settings.NavFont.Size))
    , m_urlPrefix(imageUrlPrefix(plan))
    , m_escapedUrlPrefix(escapeUrlPrefix(m_urlPrefix))
{
}

void ClassicPageWriter::beginPage()
{
    m_columnIndex = 1;
    PageOutput& page = openPage(LineEnd::CrLf, PageFileRules);

    page.line("<HTML>");
    page.line("<HEAD>");
    page.line(
        "  <meta name=\"GENERATOR\" content=\"Lumigal -&gt; HTML-File V " + encodeHtml(config::EditionNote) + "\">");
    writeTitleLine(page, m_settings);
    page.line("</HEAD>");
    writeBodyTag(page, m_plan);
    page.line("<p>");
    page.line("<CENTER>");
    if (m_settings.UsePageCaption)
        writeCaptionBlock(page, m_settings);
    if (!m_settings.HideImageDir)
        writeDirectoryBlock(page, m_settings);
    // CENTER is opened above for the headings. It ends here unless the cells are centred too, in
    // which case endPage closes it.
    if (!m_plan.Center)
        page.line("</CENTER>");
    // A page break falls between two cells and beginGroup is not called again, so the table that
    // continues the group is opened here. Page 0 gets its table from beginGroup.
    if (m_settings.Column > 1 && m_pageIndex > 0) {
        page.line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        m_tableOpen = true;
    }
}

void ClassicPageWriter::beginGroup()
{
    m_columnIndex = 1;
    if (m_settings.Column > 1) {
        m_page->line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        m_tableOpen = true;
    }
}

void ClassicPageWriter::writeCell(const PageCell& cell)
{
    ++m_imagesWritten;
    PageOutput& page = *m_page;
    if (m_settings.Column > 1) {
        if (m_columnIndex == 1) {
            page.line("  <TR VAlign=bottom>");
            m_rowOpen = true;
        }
        page.line("    <TD>");
    }

    // A plain path is its own name and, after the prefix, its own link: no escaping per cell.
    const bool plain = isPlainLinkPath(cell.RelativePath, !m_urlPrefix.empty());
    if (plain) {
        m_url.assign(m_escapedUrlPrefix).append(cell.RelativePath);
    } else {
        m_url.clear();
        appendUrl(m_url, m_urlPrefix, cell.RelativePath);
    }
    if (m_plan.LinkImages) {
        page.piece("      <A HREF=\"");
        page.piece(m_url);
        page.line("\">");
    }
    page.piece("      <img src=\"");
    if (const CellPicture* thumbnail = cell.Pictures.first(UsedInGrid)) {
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
        if (m_settings.UseWidth) {
            page.piece(" width=");
            page.piece(m_widthText);
        }
        if (m_settings.UseHeight) {
            page.piece(" height=");
            page.piece(m_heightText);
        }
    }
    // The last ">" is left to the next line, which serves both cases: it completes "</A" in a
    // linked cell and the img tag itself in an unlinked one.
    if (m_plan.LinkImages)
        page.piece(" BORDER=\"0\"></A");
    page.line("><br>");

    // The opening and closing font tags hang on the same condition, so they stay paired, and a
    // cell with neither name nor size gets no empty font tag.
    const bool shown = !m_settings.HideImageName || !m_settings.HideImageSize;
    if (shown && m_settings.UseFont)
        page.piece(descriptionFontOpen(m_settings.Font, m_descriptionSize));
    if (!m_settings.HideImageName) {
        page.piece("      ");
        if (plain) {
            page.piece(cell.RelativePath);
        } else {
            m_name.clear();
            appendEscaped(m_name, cell.RelativePath, false);
            page.piece(m_name);
        }
    }
    if (!m_settings.HideImageSize) {
        page.piece("&nbsp;&nbsp;");
        writeSizeText(page, cell.Size);
        page.piece("&nbsp;byte");
    }
    if (shown && m_settings.UseFont)
        page.piece(DescriptionFontClose);
    page.line("<p>");

    if (m_settings.Column > 1) {
        page.line("    </TD>");
        ++m_columnIndex;
        // With three columns the third cell raises the index to 4, which ends the row and returns
        // the index to 1, so the next cell opens a new row. A shorter row stays open for endGroup
        // or endPage to close.
        if (m_columnIndex > static_cast<std::uint32_t>(m_settings.Column) && m_rowOpen) {
            m_columnIndex = 1;
            page.line("  </TR>");
            m_rowOpen = false;
        }
    }
}

void ClassicPageWriter::endGroup()
{
    if (!m_tableOpen)
        return;
    if (m_rowOpen) {
        m_page->line("  </TR>");
        m_rowOpen = false;
    }
    m_page->line("</TABLE>");
    m_tableOpen = false;
}

// One navigation link: the custom text (in the navigation font when chosen) or the arrow.
void ClassicPageWriter::writeLink(const std::string& target, bool useText, const std::string& text, const char* arrow)
{
    PageOutput& page = *m_page;
    const std::string open = "    <A HREF=\"" + escapeUrl(target) + "\">";
    // An empty custom text falls back to the arrow even when useText is set, so the link always
    // has something to click.
    if (!useText || text.empty()) {
        page.line(open + "<B>" + arrow + "</B></A>");
    } else if (m_settings.UseNavFont) {
        page.piece(open);
        page.piece(navigationFontText(m_settings.NavFont, m_navigationSize, text));
        page.line("</A>");
    } else {
        page.line(open + "<B>" + encodeHtml(text) + "</B></A>");
    }
}

void ClassicPageWriter::writeNavigation()
{
    PageOutput& page = *m_page;
    const std::uint64_t k = m_pageIndex;
    page.line("<P>");
    page.line("<TABLE BORDER=\"0\" CELLSPACING=\"8\" CELLPADDING=\"8\" WIDTH=\"100%\">");
    page.line("  <TR>");
    page.line("    <TD width=\"50%\"><P ALIGN=Right>");
    if (k > 0)
        writeLink(m_names.link(k - 1), m_settings.UsePreviousText, m_settings.TextPreviousImageFile, "&lt;&lt;--");
    page.line("   </TD>");
    page.line("    <TD width=\"50%\">");
    // With 20 photos at 10 a page, page 1 is full but all 20 are written, so it gets no next link.
    // With 25 it gets one, and page 2 shows only the previous link.
    if (pageIsFull() && m_imagesWritten < m_totalImages)
        writeLink(m_names.link(k + 1), m_settings.UseNextText, m_settings.TextNextImageFile, "--&gt;&gt;");
    page.line("   </TD>");
    page.line("  </TR>");
    page.line("</TABLE>");
}

void ClassicPageWriter::endPage()
{
    PageOutput& page = *m_page;
    // endGroup closes the table of a finished group, so one still open here belongs to a group cut
    // by a page break.
    if (m_tableOpen && (!m_settings.UseAmount || pageIsFull())) {
        // writeCell sets the index back to 1 when it completes a row, so another value means a
        // partly filled one: four cells in three columns leave it at 2.
        if (m_columnIndex != 1)
            page.line("</TR>");
        page.line("</TABLE>");
        m_tableOpen = false;
    }
    // The count runs over all pages, so a short last page still gets its link back, while a
    // gallery smaller than one full page gets no navigation.
    if (m_settings.UseAmount && m_imagesWritten >= m_settings.Amount)
        writeNavigation();
    if (m_plan.Center)
        page.line("</CENTER>");
    page.line("</BODY>");
    page.line(std::string("<!-- Created with Lumigal2HTML-File  Download: ") + config::DownloadUrl + " -->");
    page.line("</HTML>");
    commitPage();
}

} // namespace lumigal
