// SPDX-License-Identifier: MIT
#include "gallery/ModernPageWriter.h"
#include "html/WebText.h"

namespace lumigal {

// Writes the markup that leads from one album to others: the trail of links in the page header and
// the cards that open the first page's grid. Both methods use m_place unchecked, so writeHead and
// beginPage test it before they call. Links and covers get m_toSite in front, since an album's
// pages may lie in folders below the site folder.
void ModernPageWriter::writeTrail()
{
    PageOutput& page = *m_page;
    page.line("<nav aria-label=\"Albums\">");
    for (const AlbumLink& album : m_place->Trail) {
        page.line("<a href=\"" + m_toSite + web::url(album.Page) + "\">" + web::text(album.Name) + "</a>");
        page.line("<span aria-hidden=\"true\">&rsaquo;</span>");
    }
    page.line("<span aria-current=\"page\">" + web::text(m_place->Name) + "</span>");
    page.line("</nav>");
}

void ModernPageWriter::writeAlbumCards()
{
    PageOutput& page = *m_page;
    for (const AlbumCard& card : m_place->Cards) {
        page.line("<figure class=\"album\">");
        // The name says where the link leads; the cover adds nothing a listener needs.
        std::string link = "<a href=\"" + m_toSite + web::url(card.Link.Page) + "\">";
        if (card.Cover) {
            const ThumbnailSize& size = card.Cover->Size;
            link += "<img src=\"" + m_toSite + web::url(card.Cover->Source) + "\" alt=\"\"";
            // A Width of 200 with a DenseWidth of 400 offers "200w, 400w" at "200px", so a screen
            // with two pixels to the point takes the second.
            if (card.Cover->DenseWidth > size.Width)
                link += " srcset=\"" + m_toSite + web::url(card.Cover->Source) + " " + std::to_string(size.Width)
                    + "w, " + m_toSite + web::url(card.Cover->DenseSource) + " "
                    + std::to_string(card.Cover->DenseWidth) + "w\" sizes=\"" + std::to_string(size.Width) + "px\"";
            if (size.Width > 0 && size.Height > 0)
                link += " width=\"" + std::to_string(size.Width) + "\" height=\"" + std::to_string(size.Height) + "\"";
            if (m_cellsOnPage >= m_options.Column)
                link += " loading=\"lazy\" decoding=\"async\"";
            link += ">";
        }
        page.line(link + "<span class=\"name\">" + web::text(card.Link.Name) + "</span></a>");
        page.line("<figcaption>" + std::to_string(card.PhotoCount) + (card.PhotoCount == 1 ? " photo" : " photos")
            + "</figcaption>");
        page.line("</figure>");
        // Cards share this count with the photo cells after them, so with four columns and four
        // cards each photo loads lazily.
        ++m_cellsOnPage;
    }
}

} // namespace lumigal
