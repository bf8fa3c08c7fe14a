// SPDX-License-Identifier: MIT
#include "gallery/ModernPageWriter.h"

#include "common/PathRules.h"
#include "gallery/ModernStyleSheet.h"
#include "gallery/PageSharing.h"
#include "gallery/SiteFolder.h"
#include "html/WebText.h"

#include <algorithm>
#include <cstdio>

namespace lumigal {

namespace {

// Modern pages may be written into a folder that does not exist yet.
constexpr AtomicFileRules ModernPageFileRules { .CreateFolders = true, .Exchange = true };

std::string folderName(const std::string& dir)
{
    const std::string_view name = paths::fileName(dir);
    return name.empty() ? dir : std::string(name);
}

std::string backgroundUrl(const GalleryOptions& options, const std::string& pageDir)
{
    if (options.BackgroundPattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string pattern = paths::makeAbsoluteNormal(options.BackgroundPattern, options.LastDir);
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
std::string captionHtml(const std::string& text)
{
    std::string html;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        html += web::text(std::string_view(text).substr(start, end - start)) + "<br>";
        start = end + 1;
    }
    return html + web::text(std::string_view(text).substr(start));
}

} // namespace

std::string readableSize(std::int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char* Units[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // Rounded as shown, so that 1023.96 KB reads "1.0 MB" and not "1024.0 KB".
    while (value >= 999.95 && unit + 1 < std::size(Units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 99.95 ? "%.1f %s" : "%.0f %s", value, Units[unit]);
    return text;
}

ModernPageWriter::ModernPageWriter(const GalleryOptions& options, std::int64_t totalImages)
    : PageChain(options)
    , m_pageCount(galleryPageCount(totalImages, options))
    , m_imagePrefix(web::url(paths::relativeDirPrefix(pageFolder(options), options.LastDir)))
    , m_folderName(folderName(options.LastDir))
    , m_styleSheet(modernStyleSheet(options, backgroundUrl(options, pageFolder(options))))
{
    if (isSite(options) && options.Web.Viewer)
        m_viewer.emplace(options, pageFolder(options));
}

void ModernPageWriter::setAlbumPlace(AlbumPlace place)
{
    const std::string site = pageFolder(m_options);
    if (!place.PageFolder.empty()) {
        // The pages lie in the album's folder below the site folder, reached a folder at a time.
        const std::string top = site.substr(0, site.size() - place.PageFolder.size());
        m_folder = FolderHandle::open(top, true).subfolder(place.PageFolder, true);
        if (m_viewer)
            m_viewer.emplace(m_options, top);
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
        m_viewer->writeAll();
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
    if (m_options.UsePageCaption)
        title = m_options.PageCaption;
    if (!m_options.HideImageDir)
        title += (title.empty() ? "" : " ") + m_folderName;
    // A page always has a title; the folder's name serves when the options hide both.
    if (title.find_first_not_of(" \t") == std::string::npos)
        title = m_folderName;

    page.line("<!DOCTYPE html>");
    page.line("<html lang=\"" + pageLanguage(m_options) + "\">");
    page.line("<head>");
    page.line("<meta charset=\"utf-8\">");
    page.line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    page.line("<meta name=\"generator\" content=\"Lumigal\">");
    page.line("<title>" + web::text(title) + "</title>");
    for (const std::string& tag : sharingTags(siteAddress(m_options), title,
             (m_place ? m_place->PageFolder : std::string()) + std::string(paths::fileName(m_names.file(m_pageIndex))),
             ""))
        page.line(tag);
    page.line("<style>");
    page.piece(m_styleSheet);
    page.line("</style>");
    page.line("</head>");
    page.line("<body>");
    const bool caption = m_options.UsePageCaption;
    const bool folder = !m_options.HideImageDir;
    const bool album = !m_albumCaption.empty();
    const bool trail = m_place && !m_place->Trail.empty();
    if (!caption && !folder && !album && !trail)
        return;
    page.line("<header>");
    if (trail)
        writeTrail();
    if (caption)
        page.line("<h1>" + web::text(m_options.PageCaption) + "</h1>");
    // The folder's own name: the absolute path would show where the publisher keeps it.
    if (folder)
        page.line(caption ? "<h2>" + web::text(m_folderName) + "</h2>" : "<h1>" + web::text(m_folderName) + "</h1>");
    // The album's own words, as typed: never markup.
    if (album) {
        std::string words = captionHtml(m_albumCaption.Title);
        if (!m_albumCaption.Description.empty())
            words += (words.empty() ? "" : "<br>") + captionHtml(m_albumCaption.Description);
        page.line("<p class=\"album\">" + words + "</p>");
    }
    if (folder)
        page.line("<hr>");
    page.line("</header>");
}

void ModernPageWriter::writeCell(const PageCell& cell)
{
    ++m_imagesWritten;
    PageOutput& page = *m_page;
    const std::string imageUrl = m_imagePrefix + web::url(cell.RelativePath);

    std::int32_t width = 0;
    std::int32_t height = 0;
    if (cell.Thumbnail) {
        width = cell.Thumbnail->Size.Width;
        height = cell.Thumbnail->Size.Height;
    } else if (m_options.UseWidth || m_options.UseHeight) {
        // A box the user sized, with the other side at 4:3 when only one is set; the picture
        // is fitted into it without distortion.
        width = m_options.UseWidth ? m_options.PixelWidth : m_options.PixelHeight * 4 / 3;
        height = m_options.UseHeight ? m_options.PixelHeight : m_options.PixelWidth * 3 / 4;
    }

    const bool captions = m_options.Web.Captions;
    const std::string plainAlt = captions ? altText(cell) : std::string(paths::fileName(cell.RelativePath));
    const std::string alt = web::text(plainAlt);
    // A site links nothing outside its folder: an image without a thumbnail shows only its caption,
    // one with a thumbnail links to its own page in the viewer, or to its web-sized copy.
    const bool site = isSite(m_options);
    const bool pictured = !site || cell.Thumbnail.has_value();
    std::string target;
    if (!site && (m_options.UsePreview || cell.Thumbnail))
        target = imageUrl;
    else if (site && pictured && m_viewer)
        target = m_toSite
            + web::url(PhotoViewerPages::pagePath(cell.RelativePath, static_cast<std::uint64_t>(m_imagesWritten)));
    else if (site && pictured && cell.Large)
        target = m_toSite + web::url(*cell.Large);
    const bool link = !target.empty();
    page.line(m_viewer ? "<figure id=\"p" + std::to_string(m_imagesWritten) + "\">" : "<figure>");
    std::string img = link ? "<a href=\"" + target + "\">" : std::string();
    img += "<img src=\"" + (cell.Thumbnail ? m_toSite + web::url(cell.Thumbnail->Source) : imageUrl) + "\" alt=\"" + alt
        + "\"";
    // A screen of two or three pixels to the point picks the thumbnail of twice the size.
    if (cell.Thumbnail && cell.DenseThumbnail && cell.DenseThumbnail->Size.Width > width)
        img += " srcset=\"" + m_toSite + web::url(cell.Thumbnail->Source) + " " + std::to_string(width) + "w, "
            + m_toSite + web::url(cell.DenseThumbnail->Source) + " " + std::to_string(cell.DenseThumbnail->Size.Width)
            + "w\" sizes=\"" + std::to_string(width) + "px\"";
    if (width > 0 && height > 0)
        img += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    // The first row shows at once; the rest loads as the visitor scrolls.
    if (m_cellsOnPage >= m_options.Column)
        img += " loading=\"lazy\" decoding=\"async\"";
    img += link ? "></a>" : ">";
    if (pictured)
        page.line(img);
    ++m_cellsOnPage;

    const std::string caption = cellCaption(cell);
    if (!caption.empty())
        page.line("<figcaption>" + caption + "</figcaption>");
    page.line("</figure>");
    if (m_viewer && pictured)
        m_viewer->add(ViewerPhoto { std::string(cell.RelativePath),
            std::string(cell.Large ? *cell.Large : cell.Thumbnail->Source), cell.Thumbnail->Size, alt, plainAlt,
            caption,
            (m_place ? m_place->PageFolder : std::string()) + std::string(paths::fileName(m_names.file(m_pageIndex))),
            static_cast<std::uint64_t>(m_imagesWritten), std::string(cell.Original.value_or(std::string_view())),
            viewerChoice(cell) });
}

ViewerChoice ModernPageWriter::viewerChoice(const PageCell& cell)
{
    // Only a smaller copy that is smaller than the picture gives the browser a choice.
    if (!cell.Large || !cell.Medium || cell.Medium->Size.Width >= cell.LargeSize.Width)
        return {};
    return ViewerChoice { std::string(cell.Medium->Source), cell.Medium->Size.Width, cell.LargeSize.Width };
}

std::string ModernPageWriter::altText(const PageCell& cell) const
{
    if (cell.Info && !cell.Info->Caption.Title.empty())
        return cell.Info->Caption.Title;
    if (cell.Info && !cell.Info->Caption.Description.empty()) {
        std::string description = cell.Info->Caption.Description;
        std::replace(description.begin(), description.end(), '\n', ' ');
        return description;
    }
    // The name without its extension reads as words; ".jpg" says nothing to a listener.
    const std::string_view name = paths::fileName(cell.RelativePath);
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string ModernPageWriter::cellCaption(const PageCell& cell) const
{
    std::string caption;
    const auto add = [&caption](const std::string& part) { caption += (caption.empty() ? "" : " ") + part; };
    const bool captions = m_options.Web.Captions;
    const PhotoCaption* words = captions && cell.Info && !cell.Info->Caption.empty() ? &cell.Info->Caption : nullptr;
    if (words && !words->Title.empty())
        add("<span class=\"title\">" + captionHtml(words->Title) + "</span>");
    if (words && !words->Description.empty())
        add("<span class=\"description\">" + captionHtml(words->Description) + "</span>");
    if (!words && !m_options.HideImageName)
        add("<span class=\"name\">" + web::text(cell.RelativePath) + "</span>");
    if (!m_options.HideImageSize)
        add("<span class=\"size\">" + readableSize(cell.Size) + "</span>");
    // The details make a line of their own under the caption.
    if (m_options.Web.ShowExif && cell.Info && !cell.Info->Details.empty())
        caption.append(caption.empty() ? "" : "<br>")
            .append("<span class=\"exif\">" + web::text(cell.Info->Details) + "</span>");
    return caption;
}

} // namespace lumigal
