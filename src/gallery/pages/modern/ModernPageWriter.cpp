// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernPageWriter.h"

#include "common/PathRules.h"
#include "gallery/pages/modern/ModernPageHead.h"
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/pages/modern/PictureSrcset.h"
#include "gallery/site/SiteFolder.h"
#include "html/WebText.h"

namespace lumigal {

namespace {

// Modern pages may be written into a folder that does not exist yet.
constexpr AtomicFileRules ModernPageFileRules { .CreateFolders = true, .Exchange = true };

std::string folderName(const std::string& dir)
{
    const std::string_view name = paths::fileName(dir);
    return name.empty() ? dir : std::string(name);
}

// The folder of the chain's pages, absolute and lexically normal.
std::string chainFolder(const RunPlan& plan, const PageChainSetup& setup)
{
    return std::string(paths::parentDir(paths::makeAbsoluteNormal(setup.FirstPage, plan.Settings.LastDir)));
}

std::string backgroundUrl(const RunPlan& plan, const std::string& pageDir)
{
    if (plan.BackgroundPattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string pattern = paths::makeAbsoluteNormal(plan.BackgroundPattern, plan.Settings.LastDir);
    return web::url(
        paths::relativeDirPrefix(pageDir, paths::parentDir(pattern)) + std::string(paths::fileName(pattern)));
}

} // namespace

ModernPageWriter::ModernPageWriter(const RunPlan& plan, const PageChainSetup& setup)
    : PageChain(plan, setup)
    , m_folderName(folderName(plan.Settings.LastDir))
    , m_styleSheet(modernStyleSheet(plan, backgroundUrl(plan, chainFolder(plan, setup))))
    , m_pageCount(plan.pageCount(setup.Photos))
    , m_albumCaption(setup.Caption.value_or(PhotoCaption {}))
    , m_text(plan.Settings, web::url(paths::relativeDirPrefix(chainFolder(plan, setup), plan.Settings.LastDir)))
{
}

void ModernPageWriter::beginPage()
{
    m_cellsOnPage = 0;
    openPage(LineEnd::Lf, ModernPageFileRules);
    writeHead();
    m_page->line("<main>");
    writeBeforeCells();
}

void ModernPageWriter::writeHead()
{
    PageOutput& page = *m_page;
    std::string title;
    if (m_settings.UsePageCaption)
        title = m_settings.PageCaption;
    if (!m_settings.HideImageDir)
        title += (title.empty() ? "" : " ") + m_folderName;
    // A page always has a title; the folder's name serves when the options hide both.
    if (title.find_first_not_of(" \t") == std::string::npos)
        title = m_folderName;
    const std::string markup = web::text(title);
    const std::string inSite = m_folderInSite + std::string(paths::fileName(m_names.file(m_pageIndex)));
    writeModernHead(page, m_settings,
        ModernHead { .Title = markup, .PlainTitle = title, .Page = inSite, .StyleSheet = m_styleSheet });

    const bool caption = m_settings.UsePageCaption;
    const bool folder = !m_settings.HideImageDir;
    const bool album = !m_albumCaption.empty();
    const bool trail = hasTrail();
    if (!caption && !folder && !album && !trail)
        return;
    page.line("<header>");
    if (trail)
        writeTrail();
    if (caption)
        page.line("<h1>" + web::text(m_settings.PageCaption) + "</h1>");
    // The folder's own name: the absolute path would show where the publisher keeps it.
    if (folder)
        page.line(caption ? "<h2>" + web::text(m_folderName) + "</h2>" : "<h1>" + web::text(m_folderName) + "</h1>");
    // The album's own words, as typed: never markup.
    if (album) {
        std::string words = "<p class=\"album\">";
        appendCaptionHtml(words, m_albumCaption.Title);
        if (!m_albumCaption.Description.empty()) {
            if (!m_albumCaption.Title.empty())
                words += "<br>";
            appendCaptionHtml(words, m_albumCaption.Description);
        }
        page.line(words + "</p>");
    }
    if (folder)
        page.line("<hr>");
    page.line("</header>");
}

void ModernPageWriter::writeCell(const PageCell& cell)
{
    ++m_imagesWritten;
    PageOutput& page = *m_page;
    m_text.take(cell);

    const CellPicture* thumbnail = cell.Pictures.first(UsedInGrid);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (thumbnail) {
        width = thumbnail->Size.Width;
        height = thumbnail->Size.Height;
    } else if (m_settings.UseWidth || m_settings.UseHeight) {
        // A box the user sized, with the other side at 4:3 when only one is set; the picture
        // is fitted into it without distortion.
        width = m_settings.UseWidth ? m_settings.PixelWidth : m_settings.PixelHeight * 4 / 3;
        height = m_settings.UseHeight ? m_settings.PixelHeight : m_settings.PixelWidth * 3 / 4;
    }

    // A site links nothing outside its folder: an image without a thumbnail shows only its caption,
    // one with a thumbnail links to its own page in the viewer, or to the picture that page would show.
    const bool site = m_plan.site();
    const bool pictured = !site || thumbnail;
    m_target.clear();
    if (!site && (m_plan.LinkImages || thumbnail)) {
        m_target = m_text.imageUrl();
    } else if (site && pictured && m_plan.Viewer) {
        m_target = m_toSite;
        web::appendUrl(m_target, photoPagePath(cell.RelativePath, static_cast<std::uint64_t>(m_imagesWritten)));
    } else if (const CellPicture* shown = cell.Pictures.last(UsedOnPhotoPage); site && pictured && shown) {
        m_target = m_toSite;
        web::appendUrl(m_target, shown->Source);
    }
    if (m_plan.Viewer) {
        page.piece("<figure id=\"p");
        page.piece(std::to_string(m_imagesWritten));
        page.line("\">");
    } else {
        page.line("<figure>");
    }
    if (pictured)
        writePicture(cell, thumbnail, width, height);
    ++m_cellsOnPage;

    if (!m_text.caption().empty()) {
        page.piece("<figcaption>");
        page.piece(m_text.caption());
        page.line("</figcaption>");
    }
    page.line("</figure>");
}

// The line of a cell's picture, linked to m_target when there is one. Written in pieces: a
// page of thousands of images would otherwise build a string or two for each.
void ModernPageWriter::writePicture(
    const PageCell& cell, const CellPicture* thumbnail, std::int32_t width, std::int32_t height)
{
    PageOutput& page = *m_page;
    const bool link = !m_target.empty();
    if (link) {
        page.piece("<a href=\"");
        page.piece(m_target);
        page.piece("\">");
    }
    page.piece("<img src=\"");
    if (thumbnail) {
        page.piece(m_toSite);
        page.piece(web::url(thumbnail->Source));
    } else {
        page.piece(m_text.imageUrl());
    }
    page.piece("\" alt=\"");
    page.piece(m_text.alt());
    page.piece("\"");
    // A screen of two or three pixels to the point picks the thumbnail of twice the size.
    if (thumbnail) {
        m_srcset.clear();
        appendSrcset(m_srcset, m_toSite, cell.Pictures, UsedInGrid, SrcsetSizes::FirstWidth);
        page.piece(m_srcset);
    }
    if (width > 0 && height > 0) {
        page.piece(" width=\"");
        page.piece(std::to_string(width));
        page.piece("\" height=\"");
        page.piece(std::to_string(height));
        page.piece("\"");
    }
    // The first row shows at once; the rest loads as the visitor scrolls.
    if (m_cellsOnPage >= m_settings.Column)
        page.piece(" loading=\"lazy\" decoding=\"async\"");
    page.line(link ? "></a>" : ">");
}

} // namespace lumigal
