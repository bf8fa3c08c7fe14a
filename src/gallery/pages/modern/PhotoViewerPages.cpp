// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/PhotoViewerPages.h"

#include "common/PathRules.h"
#include "gallery/pages/PageOutput.h"
#include "gallery/pages/modern/ModernLinkText.h"
#include "gallery/pages/modern/ModernPageHead.h"
#include "gallery/pages/modern/PictureSrcset.h"
#include "gallery/site/SiteFolder.h"
#include "html/WebText.h"

#include <algorithm>
#include <utility>

namespace lumigal {

namespace {

// Dark around the picture, as photos are best seen, with the text and links readable on it.
constexpr std::string_view ViewerStyleSheet
    = ":root{color-scheme:dark}\n"
      "body{margin:0;min-height:100vh;min-height:100svh;display:flex;flex-direction:column;"
      "background-color:#111111;color:#EEEEEE;font-family:system-ui,sans-serif;line-height:1.4}\n"
      "a{color:#9EC5FF}\n"
      "a:focus-visible{outline:3px solid;outline-offset:3px}\n"
      "nav{display:flex;flex-wrap:wrap;justify-content:center;align-items:center;gap:.5rem 1.5rem;padding:.5rem}\n"
      "main{flex:1;display:flex;align-items:center;justify-content:center;min-height:0}\n"
      "figure{margin:0;text-align:center}\n"
      "figure img{display:block;margin:0 auto;width:auto;height:auto;max-width:100vw;"
      "max-height:calc(100vh - 7rem);max-height:calc(100svh - 7rem)}\n"
      "figcaption{padding:.25rem 1rem;overflow-wrap:anywhere}\n"

      // The heading names the photo for those who cannot see it; the picture speaks for itself.
      "h1{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}\n";

// The keys and swipes; each only follows a link of the page, so nothing depends on it.
constexpr std::string_view ViewerScript
    = "(function(){var d=document,n=d.querySelector(\"nav\"),keys={ArrowLeft:\"prev\",ArrowRight:\"next\","
      "Escape:\"up\"};\n"
      "function href(id){var e=d.getElementById(id);return e?e.getAttribute(\"href\"):null}\n"
      "d.addEventListener(\"keydown\",function(e){if(e.altKey||e.ctrlKey||e.metaKey||e.shiftKey||e."
      "defaultPrevented)return;\n"
      "var u=keys[e.key]?href(keys[e.key]):e.key==\"Home\"?n.dataset.first:e.key==\"End\"?n.dataset.last:null;\n"
      "if(u){e.preventDefault();location.href=u}});\n"
      "var x=null,y=0;\n"
      "d.addEventListener(\"touchstart\",function(e){var t=e.touches;x=t.length==1?t[0].clientX:null;y=x===null?0:"
      "t[0].clientY},{passive:true});\n"
      "d.addEventListener(\"touchend\",function(e){if(x===null)return;var t=e.changedTouches[0],dx=t.clientX-x,"
      "dy=t.clientY-y;x=null;\n"
      "if(Math.abs(dx)>50&&Math.abs(dx)>2*Math.abs(dy)){var u=href(dx>0?\"prev\":\"next\");if(u)location.href=u}},"
      "{passive:true})})();\n";

// The picture a photo's page shows: the largest of the photo page's, else its thumbnail.
const PictureOf<std::string>* pictureOf(const PictureSet<std::string>& pictures)
{
    const PictureOf<std::string>* shown = pictures.last(UsedOnPhotoPage);
    return shown ? shown : pictures.first(UsedInGrid);
}

} // namespace

PhotoViewerPages::PhotoViewerPages(const RunPlan& plan, const PageChainSetup& setup)
    : PageChain(plan, setup)
    , m_albumFolder(setup.Album ? setup.Album->PageFolder : std::string())
    , m_text(plan.Settings, std::string())
{
}

void PhotoViewerPages::beginPage()
{
    advancePage();
    m_albumPage = m_albumFolder + std::string(paths::fileName(m_names.file(m_pageIndex)));
}

void PhotoViewerPages::writeCell(const PageCell& cell)
{
    // Every cell counts, as the figures of its album page do; only one with a picture has a page.
    ++m_imagesWritten;
    if (!cell.Pictures.first(UsedInGrid))
        return;
    m_text.take(cell);
    m_photos.push_back(Photo { .RelativePath = std::string(cell.RelativePath),
        .Number = static_cast<std::uint64_t>(m_imagesWritten),
        .Album = m_albumPage,
        .Pictures = PictureSet<std::string>(cell.Pictures),
        .Alt = std::string(m_text.alt()),
        .Title = std::string(m_text.plainAlt()),
        .Caption = m_text.caption(),
        .Original = std::string(cell.Original.value_or(std::string_view())) });
}

void PhotoViewerPages::finish()
{
    if (m_photos.empty())
        return;
    const FolderHandle site = FolderHandle::open(m_plan.SiteFolder, true);
    // The photos of one folder follow each other, so their folder is opened once.
    std::string openName;
    FolderHandle folder;
    for (std::size_t i = 0; i < m_photos.size(); ++i) {
        std::string path = photoPagePath(m_photos[i].RelativePath, m_photos[i].Number);
        const std::string dir(paths::parentDir(path));
        if (m_recordPage)
            m_recordPage(path);
        if (!folder || dir != openName) {
            folder = site.subfolder(dir, true);
            openName = dir;
        }
        writePage(i, folder, std::string(paths::fileName(path)));
        m_written.push_back(std::move(path));
    }
}

void PhotoViewerPages::writePage(std::size_t i, const FolderHandle& folder, const std::string& name) const
{
    const Photo& photo = m_photos[i];
    const std::string path = photoPagePath(photo.RelativePath, photo.Number);
    // Every link starts from the site folder, as many levels up as the page lies deep.
    const auto depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
    std::string up;
    for (std::size_t level = 0; level < depth; ++level)
        up += "../";
    const auto pageOf
        = [&](std::size_t k) { return up + web::url(photoPagePath(m_photos[k].RelativePath, m_photos[k].Number)); };
    const std::size_t last = m_photos.size() - 1;
    const std::string place = std::to_string(i + 1) + " / " + std::to_string(m_photos.size());
    const PictureOf<std::string>& picture = *pictureOf(photo.Pictures);
    // The picture's proportions are the thumbnail's, for the page not to move while it loads.
    const ThumbnailSize& size = photo.Pictures.first(UsedInGrid)->Size;

    PageOutput page(folder, name, LineEnd::Lf);
    // The next picture is fetched while this one is looked at; of two, the smaller, which a
    // phone needs and a desktop shows until the larger is in.
    std::string prefetch;
    if (i < last) {
        const Photo& next = m_photos[i + 1];
        const SrcsetChoice choice = srcsetChoice(next.Pictures, UsedOnPhotoPage);
        prefetch = up + web::url(choice.offered() ? choice.Pictures[0].Source : pictureOf(next.Pictures)->Source);
    }
    const std::string title = photo.Alt + " (" + place + ")";
    writeModernHead(page, m_settings,
        ModernHead { .Title = title,
            .PlainTitle = photo.Title,
            .Page = path,
            .Image = picture.Source,
            .Prefetch = prefetch,
            .StyleSheet = ViewerStyleSheet });
    std::string nav = "<nav aria-label=\"Photo\"";
    if (i > 0)
        nav += " data-first=\"" + pageOf(0) + "\"";
    if (i < last)
        nav += " data-last=\"" + pageOf(last) + "\"";
    page.line(nav + ">");
    page.line("<a id=\"up\" href=\"" + up + web::url(photo.Album) + "#p" + std::to_string(photo.Number)
        + "\">Back to the album</a>");
    if (i > 0)
        page.line(
            "<a id=\"prev\" href=\"" + pageOf(i - 1) + "\" rel=\"prev\">" + previousLinkText(m_settings) + "</a>");
    page.line("<span class=\"position\">" + place + "</span>");
    if (i < last)
        page.line("<a id=\"next\" href=\"" + pageOf(i + 1) + "\" rel=\"next\">" + nextLinkText(m_settings) + "</a>");
    if (!photo.Original.empty())
        page.line("<a href=\"" + up + web::url(photo.Original) + "\" download>Download original</a>");
    page.line("</nav>");
    page.line("<main>");
    page.line("<h1>" + photo.Alt + "</h1>");
    page.line("<figure>");
    std::string img = "<img src=\"" + up + web::url(picture.Source) + "\" alt=\"" + photo.Alt + "\"";
    appendSrcset(img, up, photo.Pictures, UsedOnPhotoPage, SrcsetSizes::WindowWidth);
    if (size.Width > 0 && size.Height > 0)
        img += " width=\"" + std::to_string(size.Width) + "\" height=\"" + std::to_string(size.Height) + "\"";
    page.line(img + ">");
    if (!photo.Caption.empty())
        page.line("<figcaption>" + photo.Caption + "</figcaption>");
    page.line("</figure>");

    page.line("</main>");
    page.line("<script>");
    page.piece(ViewerScript);
    page.line("</script>");
    page.line("</body>");
    page.line("</html>");
    page.commit();
}

} // namespace lumigal
