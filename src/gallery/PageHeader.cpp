// SPDX-License-Identifier: MIT
#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/GalleryWriter.h"
#include "html/HtmlTool.h"

namespace lumigal {

namespace {

// Writes the top of a classic page, from the HTML tag to the captions and, on later pages, the
// start of the image table. beginPage opens the page output first and passes it to the helpers,
// which append their parts in document order. The helpers read only the options and keep no state,
// so what carries over to the cells and the footer is the column index and the open table flag.
std::string backgroundAttribute(const GalleryOptions& options)
{
    if (options.BackgroundPattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string pattern = paths::isAbsolute(options.BackgroundPattern)
        ? options.BackgroundPattern
        : paths::makeAbsoluteNormal(options.BackgroundPattern, options.LastDir);
    std::string url;
    // With images in /p, tiles/a.png becomes /p/tiles/a.png and is written as tiles/a.png, so the
    // link survives moving the folder. /q/b.png lies outside and is written as a file address.
    if (paths::isInsideDir(pattern, options.LastDir))
        appendUrl(url, {}, paths::relativeToDir(pattern, options.LastDir));
    else
        appendUrl(url, "file://", pattern);
    return "BACKGROUND=\"" + url + "\" ";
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

void writeBodyTag(PageOutput& page, const GalleryOptions& options)
{
    page.piece("<BODY " + backgroundAttribute(options) + "BGCOLOR=#" + htmlColorHex(options.Color) + " ");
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

void GalleryWriter::beginPage()
{
    m_columnIndex = 1;
    // openPage sets m_pageIndex, which the table test below reads.
    PageOutput& page = openPage(LineEnd::CrLf, PageFileRules);

    page.line("<HTML>");
    page.line("<HEAD>");
    page.line("  <meta name=\"GENERATOR\" content=\"Lumigal -&gt; HTML-File V 1.5 free\">");
    writeTitleLine(page, m_options);
    page.line("</HEAD>");
    writeBodyTag(page, m_options);
    page.line("<p>");
    page.line("<CENTER>");
    if (m_options.UsePageCaption)
        writeCaptionBlock(page, m_options);
    if (!m_options.HideImageDir)
        writeDirectoryBlock(page, m_options);
    // Without Center only the headings are centred; with it the element stays open until endPage
    // closes it.
    if (!m_options.Center)
        page.line("</CENTER>");
    // A page break falls just before a cell, after beginGroup has already run, so a later page
    // must open its own table. On page 0 beginGroup follows beginPage.
    if (m_options.Column > 1 && m_pageIndex > 0) {
        page.line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        m_tableOpen = true;
    }
}

} // namespace lumigal
