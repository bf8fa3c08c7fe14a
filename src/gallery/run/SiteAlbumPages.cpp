// SPDX-License-Identifier: MIT
#include "gallery/run/SiteAlbumPages.h"

#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "gallery/photos/metadata/SidecarCaption.h"
#include "gallery/run/PageWriterFactory.h"

#include <iterator>
#include <utility>

namespace lumigal {

namespace {

std::string albumName(const std::vector<SiteAlbum>& albums, std::size_t album, const std::string& topName)
{
    return album == 0 ? topName : std::string(paths::fileName(albums[album].Folder));
}

AlbumLink albumLink(const std::vector<SiteAlbum>& albums, std::size_t album, const std::string& topName)
{
    return AlbumLink { albumName(albums, album, topName), albumPageFolder(albums[album]) + SiteIndexName };
}

// The albums nearest above an album that its trail shows besides the top album. A trail of
// every level would make each page of a deep chain of folders as long as the chain, and the
// pages of the chain together grow with its depth cubed.
constexpr std::size_t TrailNearest = 3;

AlbumPlace albumPlace(const std::vector<SiteAlbum>& albums, std::size_t album, const std::string& topName,
    CellMaker& cells, const std::vector<std::optional<ShownPhoto>>& covers)
{
    AlbumPlace place { albumName(albums, album, topName), albumPageFolder(albums[album]), {}, 0, {} };
    std::vector<std::size_t> nearest; // the nearest first
    for (std::size_t above = albums[album].Parent; album != 0 && above != 0; above = albums[above].Parent) {
        if (nearest.size() < TrailNearest)
            nearest.push_back(above);
        else
            ++place.TrailLeftOut;
    }
    if (album != 0)
        place.Trail.push_back(albumLink(albums, 0, topName));
    for (auto down = nearest.rbegin(); down != nearest.rend(); ++down)
        place.Trail.push_back(albumLink(albums, *down, topName));
    for (const std::size_t below : albums[album].Albums) {
        const std::optional<ShownPhoto>& cover = covers[below];
        place.Cards.push_back(AlbumCard { albumLink(albums, below, topName),
            cover ? cells.coverOf(*cover) : std::nullopt, albums[below].PhotoCount });
    }
    return place;
}

} // namespace

AlbumPagesWritten writeSiteAlbums(const RunPlan& plan, const std::vector<SiteAlbum>& albums, CellMaker& cells,
    const std::optional<PhotoCaption>& topCaption, const PageRunHooks& hooks, const PageRecorder& record)
{
    AlbumPagesWritten written;
    const std::string& site = plan.SiteFolder;
    const GalleryOptions& settings = plan.Settings;
    const std::string topName(paths::fileName(settings.LastDir));
    // The albums' caption files are read below the image folder, never through a link.
    const FolderHandle images
        = settings.Web.Captions && albums.size() > 1 ? FolderHandle::open(settings.LastDir, false) : FolderHandle();
    const std::vector<std::optional<ShownPhoto>> covers
        = albumCovers(albums, [&cells](const ShownPhoto& photo) { return cells.coverOf(photo).has_value(); });
    // The folder of the last album's pages. The next album is often one below it, whose folder is
    // then made and opened from there: a chain of folders is not walked from the top for each.
    FolderHandle lastFolder;
    std::size_t lastAlbum = 0;
    // The cells of the albums before, for the count over every album.
    std::int64_t before = 0;
    PageRunHooks albumHooks = hooks;
    if (hooks.CellWritten)
        albumHooks.CellWritten = [&](std::int64_t cellsWritten) { hooks.CellWritten(before + cellsWritten); };

    for (std::size_t a = 0; a < albums.size(); ++a) {
        const SiteAlbum& album = albums[a];
        const auto photos = static_cast<std::int64_t>(album.Photos.size());
        PageChainSetup setup { a == 0 ? plan.OutputFile : paths::joinPath(site, albumPageFolder(album) + SiteIndexName),
            photos, albumPlace(albums, a, topName, cells, covers), std::nullopt, record };
        if (a != 0) {
            lastFolder = lastFolder && album.Parent == lastAlbum && lastAlbum != 0
                ? lastFolder.subfolder(paths::fileName(album.Folder), true)
                : FolderHandle::open(site, true).subfolder(setup.Album->PageFolder, true);
            lastAlbum = a;
            setup.Album->Folder = lastFolder.subfolder("", false); // a descriptor of its own
        }
        if (a == 0) {
            setup.Caption = topCaption;
        } else if (settings.Web.Captions) {
            SidecarCaption caption = readFolderCaption(images, album.Folder);
            setup.Caption = std::move(caption.Caption);
            if (caption.Warning)
                written.Warnings.push_back(std::move(*caption.Warning));
        }
        // Destroying the writers on a failure removes the unfinished page's temporary file.
        const PageWriters writers = makePageWriters(plan, std::move(setup));
        const std::vector<ShownGroup> groups { ShownGroup {
            ShownRun { nullptr, 0, album.Photos.size(), album.Photos.data() } } };
        PagesWritten pages = writeGalleryPages(writers, groups, plan, plan.pageCount(photos), cells, albumHooks);
        before += photos;
        written.Pages.insert(written.Pages.end(), std::make_move_iterator(pages.Pages.begin()),
            std::make_move_iterator(pages.Pages.end()));
        written.PhotoPages.insert(written.PhotoPages.end(), std::make_move_iterator(pages.PhotoPages.begin()),
            std::make_move_iterator(pages.PhotoPages.end()));
    }
    return written;
}

} // namespace lumigal
