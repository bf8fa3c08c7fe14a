// SPDX-License-Identifier: MIT
#include "gallery/run/CreateGallery.h"

#include "common/AtomicFileWriter.h"
#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RunLock.h"
#include "common/WorkerThreads.h"
#include "gallery/pages/PageNames.h"
#include "gallery/pages/PageWriter.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/photos/PhotoOrder.h"
#include "gallery/photos/metadata/PhotoDetails.h"
#include "gallery/pictures/RunPictures.h"
#include "gallery/pictures/SiteOriginals.h"
#include "gallery/run/CellMaker.h"
#include "gallery/run/PageLoop.h"
#include "gallery/run/PageWriterFactory.h"
#include "gallery/run/SiteAlbumPages.h"
#include "gallery/run/SiteNameClashes.h"
#include "gallery/site/SiteFolder.h"
#include "gallery/site/SitePageList.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// Refuses the run before anything is written when a page would replace one of the images
// (an output name such as "photo.jpg", or a page name that is a link to an image) or when a
// page name holds something that is not a file: a folder, a device, a FIFO or a socket is
// never replaced by a page. An image in the way is reported before a page name in the way.
// Only the pages that exist already can be images, so their identities are looked up first
// and the images compared against that small set; only a page that is not a regular file can
// be refused, so only those are checked again (by their own names, not their links' targets).
// Relative page names are relative to the image folder.
void checkPageTargets(
    const PageNames& names, const GalleryOptions& options, const FileSearch& found, const FolderHandle& imageFolder)
{
    const std::uint64_t pages = galleryPageCount(static_cast<std::int64_t>(found.foundCount()), options);

    struct Identity {
        std::uint64_t Device;
        std::uint64_t Inode;
        std::uint64_t Page;
        auto operator<=>(const Identity&) const = default;
    };
    std::vector<Identity> existing;
    std::vector<std::uint64_t> notFiles;
    for (std::uint64_t k = 0; k < pages; ++k) {
        struct stat page { };
        if (fstatat(imageFolder.fd(), names.file(k).c_str(), &page, 0) != 0)
            continue; // nothing there yet (or a dangling link), so it is no image and no obstacle
        existing.push_back(
            Identity { static_cast<std::uint64_t>(page.st_dev), static_cast<std::uint64_t>(page.st_ino), k });
        if (!S_ISREG(page.st_mode))
            notFiles.push_back(k);
    }
    std::sort(existing.begin(), existing.end());
    // Nearly every image is no page: a bitmap of the pages' inodes turns most of them away
    // before the search, which counts when a run replaces the thousands of pages of a large one.
    std::vector<bool> maybePage(std::bit_ceil(std::max<std::size_t>(existing.size() * 16, 1024)));
    const std::size_t mask = maybePage.size() - 1;
    for (const Identity& page : existing)
        maybePage[page.Inode & mask] = true;

    for (std::size_t i = 0; !existing.empty() && i < found.foundCount(); ++i) {
        const FoundFileInfo info = found.foundInfo(i);
        if (!maybePage[info.Inode & mask])
            continue;
        const auto at = std::lower_bound(existing.begin(), existing.end(), Identity { info.Device, info.Inode, 0 });
        if (at != existing.end() && at->Device == info.Device && at->Inode == info.Inode)
            throw Error("The page \"" + names.file(at->Page) + "\" would overwrite the image \"" + found.foundFile(i)
                + "\". Nothing was written; choose another output file name.");
    }

    for (const std::uint64_t k : notFiles)
        AtomicFileWriter::checkTarget(names.file(k), PageFileRules, "write the page", &imageFolder);
}

// The pages' folder must be there before it is locked and before any thumbnail is made: the
// modern style makes a missing one, as its pages always could; the classic style never did, so
// there a missing folder fails the run now, naming the first page as its writing would have. A
// relative dir is relative to the image folder.
void preparePageFolder(const GalleryOptions& options, const std::string& dir, const std::string& firstPage,
    const FolderHandle& imageFolder)
{
    const std::string path = dir.empty() ? "." : dir;
    if (options.Style == ModernStyle) {
        std::error_code error;
        std::filesystem::create_directories(
            paths::isAbsolute(path) ? path : paths::joinPath(imageFolder.path(), path), error);
        if (error)
            throw IoError::fromErrno("create the folder", pageFolder(options), error.value());
        return;
    }
    struct stat info { };
    if (::fstatat(imageFolder.fd(), path.c_str(), &info, 0) != 0) {
        const int error = errno;
        throw IoError::fromErrno("write the page", firstPage, error);
    }
    if (!S_ISDIR(info.st_mode))
        throw IoError::fromErrno("write the page", firstPage, ENOTDIR);
}

// What the pages of options show or sort by of what the photos say: only the modern pages (a
// site's among them) have a place for a photo's own words and details.
DetailsWanted detailsWanted(const GalleryOptions& options)
{
    const bool modern = options.Style == ModernStyle;
    return DetailsWanted { .Captions = modern && options.Web.Captions,
        .Exif = modern && options.Web.ShowExif,
        .Dates = options.Web.Sort != SortByName };
}

void stopIfCancelled(const GalleryCallbacks& callbacks)
{
    if (callbacks.Cancelled && callbacks.Cancelled())
        throw CancelledError();
}

// Every image left unread since it links outside the image folder, as the pictures, the
// originals and the details each found it when they read the images: each named once, those the
// pictures found first, then the others in the order found.
std::vector<std::string> linkedOutside(std::vector<std::string> pictures, const FileSearch& search,
    const std::vector<std::size_t>& originals, const std::vector<std::size_t>& details)
{
    if (originals.empty() && details.empty())
        return pictures;
    std::vector<std::size_t> found;
    std::ranges::merge(originals, details, std::back_inserter(found));
    const auto [end, last] = std::ranges::unique(found);
    found.erase(end, last);
    for (const std::size_t i : found)
        if (std::string image = search.foundFile(i); std::ranges::find(pictures, image) == pictures.end())
            pictures.push_back(std::move(image));
    return pictures;
}

// Once every page of a site is in place: removes the pages the previous run wrote and this one
// did not, and lists this run's for the next. The pages are named as the run names them: a
// later one relative to the image folder when the site lies inside it.
void listSitePages(SitePageList& list, const GalleryOptions& options, const std::vector<std::string>& pages,
    std::vector<std::string> photoPages)
{
    for (const std::string& page : pages)
        photoPages.push_back(paths::makeAbsoluteNormal(page, options.LastDir));
    list.finish(std::move(photoPages));
}

// Writes every page with the style's writer, in the order the options choose. With a thumbnail
// folder, the thumbnails are made (or kept) once the page names have passed their checks.
GalleryResult writePages(PageWriter& writer, const GalleryOptions& options, const GalleryCallbacks& callbacks,
    const FileSearch& search, const std::vector<FoundFormat>& formats, const std::string& thumbFolder,
    const FolderHandle& imageFolder, std::future<MetadataCache> metadataCache)
{
    const auto total = static_cast<std::int64_t>(search.foundCount());
    checkPageTargets(writer.pageNames(), options, search, imageFolder);
    // Where each photo's pictures go; in a site, nothing is written when a page or a picture
    // would have to lie where a folder does.
    const PictureRenames renames = thumbFolder.empty() ? PictureRenames {} : pictureRenames(search, formats);
    if (isSite(options))
        checkSiteNameClashes(options, search, formats, renames);
    // A site shows each image as a web-sized copy of its own, never the image itself; for screens
    // of high density it adds thumbnails of twice the size and, for phones, smaller copies. All
    // sizes of an image are made from one decode of it, so the progress counts images.
    const bool site = isSite(options);
    const bool largeCopies = site && options.Thumbnails.LargeSize > 0;
    const bool denseThumbnails = site && options.Web.HighDensity && !thumbFolder.empty();
    const bool mediumCopies = largeCopies && options.Web.HighDensity && options.Thumbnails.LargeSize > SiteMediumSize;
    std::vector<RunPictureTarget> targets;
    RunThumbnails made;
    RunThumbnails dense;
    RunThumbnails large;
    RunThumbnails medium;
    std::vector<RunThumbnails*> results;
    const auto want = [&](std::string folder, const ThumbnailSpec& spec, RunThumbnails& result) {
        targets.push_back(RunPictureTarget { std::move(folder), spec });
        results.push_back(&result);
    };
    if (!thumbFolder.empty())
        want(thumbFolder, runThumbnailSpec(options), made);
    if (denseThumbnails) {
        GalleryOptions twice = options;
        twice.Thumbnails.Size *= 2;
        twice.PixelWidth *= 2;
        twice.PixelHeight *= 2;
        want(paths::joinPath(pageFolder(options), SiteDenseThumbnailFolder), runThumbnailSpec(twice), dense);
    }
    if (largeCopies)
        want(paths::joinPath(pageFolder(options), SiteLargeFolder), runLargeCopySpec(options), large);
    if (mediumCopies) {
        GalleryOptions smaller = options;
        smaller.Thumbnails.LargeSize = SiteMediumSize;
        want(paths::joinPath(pageFolder(options), SiteMediumFolder), runLargeCopySpec(smaller), medium);
    }
    if (!targets.empty()) {
        std::vector<RunThumbnails> sets = makeRunPictureSets(
            options, targets, search, formats, renames, callbacks.ThumbnailMade, imagingReads, callbacks.Cancelled);
        for (std::size_t t = 0; t < sets.size(); ++t)
            *results[t] = std::move(sets[t]);
    }
    stopIfCancelled(callbacks);
    SiteOriginals originals;
    if (site) {
        // A size this run does not make keeps no picture of a photo that is gone.
        for (const char* folder : { SiteDenseThumbnailFolder, SiteLargeFolder, SiteMediumFolder }) {
            const std::string path = paths::joinPath(pageFolder(options), folder);
            if (std::ranges::none_of(targets, [&](const RunPictureTarget& target) { return target.Folder == path; }))
                removeOtherPictures(options, path, search, formats, renames);
        }
        // Originals, which may tell where a photo was taken, are published only while asked for.
        if (options.Web.Originals)
            originals = publishOriginals(options, search);
        else
            removeOriginals(options);
    }
    const PhotoDetails details
        = PhotoDetails::read(detailsWanted(options), options.LastDir, search, std::move(metadataCache));
    stopIfCancelled(callbacks);

    // The pictures of each cell, relative to the site folder or the pages' folder.
    const RunPictures pictures { made, dense, large, medium, originals, renames };
    CellMaker cells(options, search, details, pictures);
    const auto cellOf = [&cells](const ShownPhoto& photo) { return cells.cellOf(photo); };
    // Without an order to make, the pages show each format's photos as found: written from the
    // search's slices, not first copied into a list of every photo (16 bytes each).
    const PhotoOrderRules rules = photoOrderRules(options);
    const bool inAlbums = isSite(options) && options.Web.Albums;
    const TakenTime taken = [&](std::size_t i) { return details.taken(i); };
    // One sequence in the order found, as the walk nearly always gives it: no list is made.
    const bool sequenceAsFound = rules.OneSequence && !inAlbums && inChosenOrder(search, formats, rules, taken);
    const std::vector<PhotoGroup> groups = (rules.OneSequence && !sequenceAsFound) || inAlbums
        ? photoGroups(search, formats, rules, taken)
        : std::vector<PhotoGroup> {};
    std::vector<std::string> warnings = details.warnings();

    // Each page of a site is listed before it is written, so that whatever ends the run, the
    // next one knows the pages as its own.
    std::optional<SitePageList> pageList;
    PageRecorder recordPage;
    if (isSite(options)) {
        pageList.emplace(pageFolder(options));
        recordPage = [&pageList](const std::string& page) { pageList->record(page); };
        writer.setPageRecorder(recordPage);
    }

    if (inAlbums) {
        const auto coverOf = [&](const ShownPhoto& photo) -> std::optional<AlbumCover> {
            if (made.Sizes.empty() || !made.Sizes[photo.Found])
                return std::nullopt;
            std::string path;
            search.appendRelativePath(photo.Found, path);
            path = picturePath(renames, photo.Found, path, *photo.Format);
            AlbumCover cover { thumbnailSource(options, path), *made.Sizes[photo.Found] };
            if (!dense.Sizes.empty() && dense.Sizes[photo.Found]) {
                cover.DenseSource = pictureSource(SiteDenseThumbnailFolder, path);
                cover.DenseWidth = dense.Sizes[photo.Found]->Width;
            }
            return cover;
        };
        AlbumPagesWritten albums = writeSiteAlbums(options, siteAlbums(search, groups, options.Web.Sort),
            AlbumPhotos { cellOf, coverOf, details.albumCaption() }, callbacks, recordPage);
        warnings.insert(warnings.end(), albums.Warnings.begin(), albums.Warnings.end());
        listSitePages(*pageList, options, albums.Pages, std::move(albums.PhotoPages));
        // made, large and originals hold their folders' locks until here, when the last page is in place.
        return GalleryResult { GalleryOutcome::PagesWritten, std::move(albums.Pages), std::move(made.Unreadable),
            linkedOutside(std::move(made.LinkedOutside), search, originals.LinkedOutside, details.linkedOutside()),
            std::move(made.UnreadableFormats), std::move(warnings), std::move(made.TooLarge), true };
    }

    // A large gallery's later pages are written on the second core. A run that can be cancelled
    // writes its pages in order, so that a cancel leaves the first pages and no others; a site's
    // pages of single photos follow the order of every cell.
    const std::uint64_t pageCount = galleryPageCount(total, options);
    std::unique_ptr<PageWriter> second;
    std::optional<CellMaker> secondCells;
    if (pageCount >= 2 && !callbacks.Cancelled && !isSite(options) && usableCores() > 1) {
        second = makePageWriter(options, total);
        secondCells.emplace(options, search, details, pictures);
    }
    if (details.albumCaption()) {
        writer.setAlbumCaption(*details.albumCaption());
        if (second)
            second->setAlbumCaption(*details.albumCaption());
    }
    PageRunHooks hooks;
    hooks.BeforeCell = [&] { stopIfCancelled(callbacks); };
    if (callbacks.ImageWritten)
        hooks.CellWritten = [&](std::int64_t written) { callbacks.ImageWritten(written, total); };
    hooks.PageEnded = callbacks.PageWritten;
    const std::vector<ShownGroup> sequence
        = sequenceAsFound || !rules.OneSequence ? groupsOfFormats(formats, sequenceAsFound) : groupsOfPhotos(groups);
    std::vector<std::string> pages = writeGalleryPages(
        writer, sequence, options, pageCount, cells, hooks, second.get(), secondCells ? &*secondCells : nullptr);
    writer.finish();
    if (pageList)
        listSitePages(*pageList, options, pages, writer.finishedPages());
    // made, large and originals hold their folders' locks until here, when the last page is in place.
    return GalleryResult { GalleryOutcome::PagesWritten, std::move(pages), std::move(made.Unreadable),
        linkedOutside(std::move(made.LinkedOutside), search, originals.LinkedOutside, details.linkedOutside()),
        std::move(made.UnreadableFormats), std::move(warnings), std::move(made.TooLarge), isSite(options) };
}

} // namespace

GalleryResult createGallery(const GalleryOptions& given, const GalleryCallbacks& callbacks, FileSearch& search)
{
    // A site is refused before anything is looked at when it would hold the images.
    const std::string site = siteFolder(given);
    const GalleryOptions siteOptions = site.empty() ? GalleryOptions {} : siteRunOptions(given, site);
    const GalleryOptions& options = site.empty() ? given : siteOptions;

    search.setRecursive(options.IncludeSubDirs);
    search.setWantSizes(!options.HideImageSize);
    // Photo details are cached by file time, and a date order falls back on it: the walk looks
    // each photo up once for both.
    const DetailsWanted details = detailsWanted(options);
    search.setWantTimes(details.any());
    search.setNoteTextFiles(details.any());

    // The gallery shows the formats' groups of images in the order of their table.
    const std::vector<const ImageFormat*> ticked = tickedFormats(options);
    searchFor(search, ticked);

    // Thumbnails and a site never become images of the next run.
    const bool thumbnails = options.Thumbnails.Create;
    const std::string thumbFolder = thumbnails ? thumbnailFolder(options) : std::string();
    std::vector<std::string> skipped;
    if (thumbnails)
        skipped.push_back(thumbFolder);
    if (!site.empty())
        skipped.push_back(site);
    search.setSkippedDirectories(std::move(skipped));
    search.setSkipMarker(thumbnails ? thumbnailFolderMarker() : std::string());

    // The cache of the photos' details is read while the folders are walked.
    std::future<MetadataCache> metadataCache = PhotoDetails::loadCacheEarly(details, options.LastDir);
    // The image directory is one directory, also when its name holds ";".
    search.setSingleStartDir(options.LastDir);
    search.search();
    const std::vector<FoundFormat> formats = foundFormats(search, ticked);

    const auto total = static_cast<std::int64_t>(search.foundCount());
    if (callbacks.CountKnown)
        callbacks.CountKnown(total);
    if (total == 0)
        return GalleryResult { GalleryOutcome::NoImages, {}, {}, {}, {}, {}, {}, !site.empty() };
    stopIfCancelled(callbacks);

    // The run never changes the current directory (it may run on a thread of its own): every
    // relative name it is given, the output name first, is taken relative to the image folder.
    const FolderHandle imageFolder = FolderHandle::open(options.LastDir, false);

    // Nothing is written before every page name is known to be possible and the pages' folder
    // is there and locked. The lock is held until the last page is in place, so that a second
    // run cannot mix its pages in.
    const std::string pageDir(paths::parentDir(options.OutputFile));
    const PageNames names(options.OutputFile, options.LastDir);
    checkPageNames(names, galleryPageCount(total, options), pageDir, imageFolder);
    preparePageFolder(options, pageDir, names.file(0), imageFolder);
    const RunLock lock(imageFolder, pageDir, pageFolder(options));
    // Destroying the writer on a failure removes the unfinished page's temporary file.
    const std::unique_ptr<PageWriter> writer = makePageWriter(options, total);
    return writePages(*writer, options, callbacks, search, formats, thumbFolder, imageFolder, std::move(metadataCache));
}

GalleryResult createGallery(const GalleryOptions& options, const GalleryCallbacks& callbacks)
{
    FileSearch search;
    return createGallery(options, callbacks, search);
}

} // namespace lumigal
