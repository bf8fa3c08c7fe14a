// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/AlbumPageWriter.h"

#include "gallery/pages/modern/PictureSrcset.h"
#include "html/WebText.h"

#include <algorithm>
#include <utility>

namespace lumigal {

namespace {

// The cards of albums and the trail back to the top, only on pages that show them.
constexpr std::string_view AlbumStyleSheet = "header nav{margin:0 0 .5rem}\n"
                                             ".album .name{display:block;font-weight:bold;overflow-wrap:anywhere}\n";

} // namespace

AlbumPageWriter::AlbumPageWriter(const RunPlan& plan, PageChainSetup setup)
    : ModernPageWriter(plan, setup)
    , m_place(std::move(*setup.Album))
{
    if (!m_place.PageFolder.empty()) {
        // The pages lie in the album's folder below the site folder, reached a folder at a time.
        m_folder = m_place.Folder ? std::move(m_place.Folder)
                                  : FolderHandle::open(plan.SiteFolder, true).subfolder(m_place.PageFolder, true);
        for (const char c : m_place.PageFolder) {
            if (c == '/')
                m_toSite += "../";
        }
    }
    m_folderInSite = m_place.PageFolder;
    m_folderName = m_place.Name;
    if (!m_place.Trail.empty() || !m_place.Cards.empty())
        m_styleSheet += AlbumStyleSheet;
}

// Down to an album below, up to one above: a page deep in a chain of folders does not spell
// out the chain in each of its links, as a link through the site folder would.
std::string AlbumPageWriter::albumHref(std::string_view page) const
{
    const std::string_view here = m_place.PageFolder; // ends in "/", or empty for the top album
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(here.begin(), here.end(), page.begin(), page.end()).first - here.begin());
    // The folders both lie in, up to the last "/" they share.
    const std::size_t common = same == 0 ? 0 : here.rfind('/', same - 1) + 1;
    std::string href;
    for (std::size_t at = here.find('/', common); at != std::string_view::npos; at = here.find('/', at + 1))
        href += "../";
    web::appendUrl(href, page.substr(common));
    return href;
}

void AlbumPageWriter::writeTrail()
{
    PageOutput& page = *m_page;
    page.line("<nav aria-label=\"Albums\">");
    for (std::size_t i = 0; i < m_place.Trail.size(); ++i) {
        const AlbumLink& album = m_place.Trail[i];
        page.line("<a href=\"" + albumHref(album.Page) + "\">" + web::text(album.Name) + "</a>");
        page.line("<span aria-hidden=\"true\">&rsaquo;</span>");
        if (i == 0 && m_place.TrailLeftOut > 0) {
            page.line("<span>&hellip;</span>");
            page.line("<span aria-hidden=\"true\">&rsaquo;</span>");
        }
    }
    page.line("<span aria-current=\"page\">" + web::text(m_place.Name) + "</span>");
    page.line("</nav>");
}

// The album's albums, as cards on its first page.
void AlbumPageWriter::writeBeforeCells()
{
    if (m_pageIndex != 0)
        return;
    PageOutput& page = *m_page;
    for (const AlbumCard& card : m_place.Cards) {
        page.line("<figure class=\"album\">");
        // The name says where the link leads; the cover adds nothing a listener needs.
        std::string link = "<a href=\"" + albumHref(card.Link.Page) + "\">";
        if (const PictureOf<std::string>* cover = card.Cover ? card.Cover->first(UsedOnAlbumCard) : nullptr) {
            const ThumbnailSize& size = cover->Size;
            link += "<img src=\"" + m_toSite + web::url(cover->Source) + "\" alt=\"\"";
            appendSrcset(link, m_toSite, *card.Cover, UsedOnAlbumCard, SrcsetSizes::FirstWidth);
            if (size.Width > 0 && size.Height > 0)
                link += " width=\"" + std::to_string(size.Width) + "\" height=\"" + std::to_string(size.Height) + "\"";
            if (m_cellsOnPage >= m_settings.Column)
                link += " loading=\"lazy\" decoding=\"async\"";
            link += ">";
        }
        page.line(link + "<span class=\"name\">" + web::text(card.Link.Name) + "</span></a>");
        page.line("<figcaption>" + std::to_string(card.PhotoCount) + (card.PhotoCount == 1 ? " photo" : " photos")
            + "</figcaption>");
        page.line("</figure>");
        ++m_cellsOnPage;
    }
}

} // namespace lumigal
