// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernPageWriter.h"

#include "common/PathRules.h"
#include "gallery/pages/modern/ModernPageHead.h"
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/pages/modern/PictureSrcset.h"
#include "gallery/site/SiteFolder.h"
#include "html/WebText.h"

#include <algorithm>

namespace lumigal {

namespace {

// Modern pages may be written into a folder that does not exist yet.
constexpr AtomicFileRules ModernPageFileRules { .CreateFolders = true, .Exchange = true };

std::string folderName(const std::string& dir)
{
    const std::string_view name = paths::fileName(dir);
    return name.empty() ? dir : std::string(name);
}

// The folder of the pages from firstPage on, absolute and lexically normal.
std::string chainFolder(const RunPlan& plan, const std::string& firstPage)
{
    return std::string(paths::parentDir(paths::makeAbsoluteNormal(firstPage, plan.Settings.LastDir)));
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

// The cards of albums and the trail back to the top, only on pages that show them.
std::string albumStyleSheet()
{
    return "header nav{margin:0 0 .5rem}\n"
           ".album .name{display:block;font-weight:bold;overflow-wrap:anywhere}\n";
}

// A caption's text with its line breaks kept as breaks; never markup of its own.
void appendCaptionHtml(std::string& html, std::string_view text)
{
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        web::appendText(html, text.substr(0, end));
        html += "<br>";
        text.remove_prefix(end + 1);
    }
    web::appendText(html, text);
}

} // namespace

ModernPageWriter::ModernPageWriter(const RunPlan& plan, const std::string& firstPage, std::int64_t totalImages)
    : PageChain(plan, firstPage)
    , m_pageCount(plan.pageCount(totalImages))
    , m_imagePrefix(web::url(paths::relativeDirPrefix(chainFolder(plan, firstPage), plan.Settings.LastDir)))
    , m_folderName(folderName(plan.Settings.LastDir))
    , m_styleSheet(modernStyleSheet(plan, backgroundUrl(plan, chainFolder(plan, firstPage))))
    , m_cellFolderUrl(m_imagePrefix)
{
    if (plan.Viewer)
        m_viewer.emplace(plan);
}

void ModernPageWriter::setAlbumPlace(AlbumPlace place)
{
    if (!place.PageFolder.empty()) {
        // The pages lie in the album's folder below the site folder, reached a folder at a time.
        m_folder = place.Folder ? std::move(place.Folder)
                                : FolderHandle::open(m_plan.SiteFolder, true).subfolder(place.PageFolder, true);
        for (const char c : place.PageFolder) {
            if (c == '/')
                m_toSite += "../";
        }
    }
    m_folderName = place.Name;
    if (!place.Trail.empty() || !place.Cards.empty())
        m_styleSheet += albumStyleSheet();
    m_place = std::move(place);
}

std::vector<std::string> ModernPageWriter::finishedPages() const
{
    return m_viewer ? m_viewer->pagePaths() : std::vector<std::string> {};
}

void ModernPageWriter::finish()
{
    if (m_viewer)
        m_viewer->writeAll(m_recordPage);
}

void ModernPageWriter::beginPage()
{
    m_cellsOnPage = 0;
    openPage(LineEnd::Lf, ModernPageFileRules);
    writeHead();
    m_page->line("<main>");
    if (m_pageIndex == 0 && m_place)
        writeAlbumCards();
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
    const std::string inSite
        = (m_place ? m_place->PageFolder : std::string()) + std::string(paths::fileName(m_names.file(m_pageIndex)));
    writeModernHead(page, m_settings,
        ModernHead { .Title = markup, .PlainTitle = title, .Page = inSite, .StyleSheet = m_styleSheet });
    const bool caption = m_settings.UsePageCaption;
    const bool folder = !m_settings.HideImageDir;
    const bool album = !m_albumCaption.empty();
    const bool trail = m_place && !m_place->Trail.empty();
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
    escapePath(cell.RelativePath);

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

    // Without captions the alt text is the file's name, which escapePath escaped already.
    const bool captions = m_settings.Web.Captions;
    if (captions) {
        setAltText(cell);
        m_alt.clear();
        web::appendText(m_alt, m_plainAlt);
    }
    const std::string_view alt
        = captions ? std::string_view(m_alt) : std::string_view(m_pathText).substr(m_cellFolderTextSize);
    // A site links nothing outside its folder: an image without a thumbnail shows only its caption,
    // one with a thumbnail links to its own page in the viewer, or to the picture that page would show.
    const bool site = m_plan.site();
    const bool pictured = !site || thumbnail;
    m_target.clear();
    if (!site && (m_plan.LinkImages || thumbnail)) {
        m_target = m_imageUrl;
    } else if (site && pictured && m_viewer) {
        m_target = m_toSite;
        web::appendUrl(m_target, photoPagePath(cell.RelativePath, static_cast<std::uint64_t>(m_imagesWritten)));
    } else if (const CellPicture* shown = cell.Pictures.last(UsedOnPhotoPage); site && pictured && shown) {
        m_target = m_toSite;
        web::appendUrl(m_target, shown->Source);
    }
    if (m_viewer) {
        page.piece("<figure id=\"p");
        page.piece(std::to_string(m_imagesWritten));
        page.line("\">");
    } else {
        page.line("<figure>");
    }
    if (pictured)
        writePicture(cell, thumbnail, alt, width, height);
    ++m_cellsOnPage;

    m_caption.clear();
    appendCellCaption(m_caption, cell);
    if (!m_caption.empty()) {
        page.piece("<figcaption>");
        page.piece(m_caption);
        page.line("</figcaption>");
    }
    page.line("</figure>");
    if (m_viewer && pictured)
        m_viewer->add(ViewerPhoto { std::string(cell.RelativePath), PictureSet<std::string>(cell.Pictures),
            std::string(alt), captions ? m_plainAlt : std::string(paths::fileName(cell.RelativePath)), m_caption,
            (m_place ? m_place->PageFolder : std::string()) + std::string(paths::fileName(m_names.file(m_pageIndex))),
            static_cast<std::uint64_t>(m_imagesWritten), std::string(cell.Original.value_or(std::string_view())) });
}

void ModernPageWriter::escapePath(std::string_view path)
{
    // The images of a folder come one after another, so its part of their paths is escaped once;
    // both escapings treat "/" as it is, so the parts can be escaped apart.
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    const std::string_view folder = path.substr(0, nameStart);
    if (folder != m_cellFolder) {
        m_cellFolder.assign(folder);
        m_cellFolderUrl.assign(m_imagePrefix);
        web::appendUrl(m_cellFolderUrl, folder);
        m_cellFolderText.clear();
        web::appendText(m_cellFolderText, folder);
    }
    const std::string_view name = path.substr(nameStart);
    m_imageUrl.assign(m_cellFolderUrl);
    m_pathText.assign(m_cellFolderText);
    m_cellFolderTextSize = m_pathText.size();
    // Most names need no escaping at all: one look tells for both.
    if (web::isPlainUrl(name)) {
        m_imageUrl.append(name);
        m_pathText.append(name);
    } else {
        web::appendUrl(m_imageUrl, name);
        web::appendText(m_pathText, name);
    }
}

// The line of a cell's picture, linked to m_target when there is one. Written in pieces: a
// page of thousands of images would otherwise build a string or two for each.
void ModernPageWriter::writePicture(
    const PageCell& cell, const CellPicture* thumbnail, std::string_view alt, std::int32_t width, std::int32_t height)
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
        page.piece(m_imageUrl);
    }
    page.piece("\" alt=\"");
    page.piece(alt);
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

void ModernPageWriter::setAltText(const PageCell& cell)
{
    if (cell.Info && !cell.Info->Title.empty()) {
        m_plainAlt.assign(cell.Info->Title);
    } else if (cell.Info && !cell.Info->Description.empty()) {
        m_plainAlt.assign(cell.Info->Description);
        std::replace(m_plainAlt.begin(), m_plainAlt.end(), '\n', ' ');
    } else {
        // The name without its extension reads as words; ".jpg" says nothing to a listener.
        const std::string_view name = paths::fileName(cell.RelativePath);
        const std::size_t dot = name.rfind('.');
        m_plainAlt.assign(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
    }
}

void ModernPageWriter::appendCellCaption(std::string& caption, const PageCell& cell) const
{
    const auto startPart = [&caption](std::string_view open) {
        if (!caption.empty())
            caption += ' ';
        caption += open;
    };
    const bool captions = m_settings.Web.Captions;
    const PhotoInfoView* words = captions && cell.Info && cell.Info->hasCaption() ? cell.Info : nullptr;
    if (words && !words->Title.empty()) {
        startPart("<span class=\"title\">");
        appendCaptionHtml(caption, words->Title);
        caption += "</span>";
    }
    if (words && !words->Description.empty()) {
        startPart("<span class=\"description\">");
        appendCaptionHtml(caption, words->Description);
        caption += "</span>";
    }
    if (!words && !m_settings.HideImageName) {
        startPart("<span class=\"name\">");
        caption += m_pathText;
        caption += "</span>";
    }
    if (!m_settings.HideImageSize) {
        startPart("<span class=\"size\">");
        appendReadableSize(caption, cell.Size);
        caption += "</span>";
    }
    // The details make a line of their own under the caption.
    if (m_settings.Web.ShowExif && cell.Info && !cell.Info->Details.empty()) {
        if (!caption.empty())
            caption += "<br>";
        caption += "<span class=\"exif\">";
        web::appendText(caption, cell.Info->Details);
        caption += "</span>";
    }
}

} // namespace lumigal
