// SPDX-License-Identifier: MIT
#include "gallery/run/SiteAlbumPages.h"

#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "gallery/photos/metadata/SidecarCaption.h"
#include "gallery/run/PageWriterFactory.h"

#include <memory>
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
    const AlbumPhotos& photos, const std::vector<std::optional<ShownPhoto>>& covers)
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
        place.Cards.push_back(AlbumCard {
            albumLink(albums, below, topName), cover ? photos.Cover(*cover) : std::nullopt, albums[below].PhotoCount });
    }
    return place;
}

} // namespace

AlbumPagesWritten writeSiteAlbums(const RunPlan& plan, const std::vector<SiteAlbum>& albums, const AlbumPhotos& photos,
    const GalleryCallbacks& callbacks, const PageRecorder& record)
{
    AlbumPagesWritten written;
    const std::string& site = plan.SiteFolder;
    const GalleryOptions& settings = plan.Settings;
    const std::string topName(paths::fileName(settings.LastDir));
    // The albums' caption files are read below the image folder, never through a link.
    const FolderHandle images
        = settings.Web.Captions && albums.size() > 1 ? FolderHandle::open(settings.LastDir, false) : FolderHandle();
    std::int64_t total = 0;
    for (const SiteAlbum& album : albums)
        total += static_cast<std::int64_t>(album.Photos.size());
    std::int64_t cells = 0;
    const std::vector<std::optional<ShownPhoto>> covers
        = albumCovers(albums, [&photos](const ShownPhoto& photo) { return photos.Cover(photo).has_value(); });
    // The folder of the last album's pages. The next album is often one below it, whose folder is
    // then made and opened from there: a chain of folders is not walked from the top for each.
    FolderHandle lastFolder;
    std::size_t lastAlbum = 0;

    for (std::size_t a = 0; a < albums.size(); ++a) {
        const SiteAlbum& album = albums[a];
        const std::string firstPage
            = a == 0 ? plan.OutputFile : paths::joinPath(site, albumPageFolder(album) + SiteIndexName);
        // Destroying the writer on a failure removes the unfinished page's temporary file.
        const std::unique_ptr<PageWriter> writer
            = makePageWriter(plan, firstPage, static_cast<std::int64_t>(album.Photos.size()));
        writer->setPageRecorder(record);
        AlbumPlace place = albumPlace(albums, a, topName, photos, covers);
        if (a != 0) {
            lastFolder = lastFolder && album.Parent == lastAlbum && lastAlbum != 0
                ? lastFolder.subfolder(paths::fileName(album.Folder), true)
                : FolderHandle::open(site, true).subfolder(place.PageFolder, true);
            lastAlbum = a;
            place.Folder = lastFolder.subfolder("", false); // a descriptor of its own
        }
        writer->setAlbumPlace(std::move(place));
        if (a == 0 && photos.TopCaption) {
            writer->setAlbumCaption(*photos.TopCaption);
        } else if (a != 0 && settings.Web.Captions) {
            SidecarCaption caption = readFolderCaption(images, album.Folder);
            if (caption.Caption)
                writer->setAlbumCaption(*caption.Caption);
            if (caption.Warning)
                written.Warnings.push_back(std::move(*caption.Warning));
        }

        const auto endPage = [&] {
            written.Pages.push_back(writer->endPage());
            if (callbacks.PageWritten)
                callbacks.PageWritten(written.Pages.back());
        };
        writer->beginPage();
        writer->beginGroup();
        for (const ShownPhoto& photo : album.Photos) {
            if (settings.UseAmount && writer->pageIsFull()) {
                endPage();
                writer->beginPage();
            }
            // A full page is put in place before a cancel is heeded.
            if (callbacks.Cancelled && callbacks.Cancelled())
                throw CancelledError();
            writer->writeCell(photos.Cell(photo));
            if (callbacks.ImageWritten)
                callbacks.ImageWritten(++cells, total);
        }
        writer->endGroup();
        endPage();
        writer->finish();
        for (std::string& page : writer->finishedPages())
            written.PhotoPages.push_back(std::move(page));
    }
    return written;
}

} // namespace lumigal
