// SPDX-License-Identifier: MIT
#include "gallery/run/CreateGallery.h"

#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RunLock.h"
#include "gallery/pages/PageNames.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/photos/PhotoOrder.h"
#include "gallery/photos/metadata/PhotoDetails.h"
#include "gallery/pictures/RunPictures.h"
#include "gallery/pictures/SiteOriginals.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CellMaker.h"
#include "gallery/run/PageLoop.h"
#include "gallery/run/PageTargets.h"
#include "gallery/run/PageWriterFactory.h"
#include "gallery/run/SiteAlbumPages.h"
#include "gallery/run/SiteNameClashes.h"
#include "gallery/site/SitePageList.h"

#include <algorithm>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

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
    // std::unique: Clang 14 cannot build std::ranges::unique of libstdc++ 12.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::size_t i : found)
        if (std::string image = search.foundFile(i); std::ranges::find(pictures, image) == pictures.end())
            pictures.push_back(std::move(image));
    return pictures;
}

// What a run made besides its pages. The sets and the originals hold their folders' locks until
// the last page that shows them is in place.
struct MadePictures {
    PictureRenames Renames;
    RunPictureSets Sets;
    SiteOriginals Originals;
};

// The pictures: every size the plan asks for, made (or kept) once the page names have passed
// their checks; in a site, the pictures of photos that are gone removed from the sizes it no
// longer makes, and the originals published or removed.
MadePictures makePictures(const RunPlan& plan, const FileSearch& search, const std::vector<FoundFormat>& formats,
    const GalleryCallbacks& callbacks)
{
    MadePictures made;
    // Where each photo's pictures go; in a site, nothing is written when a page or a picture
    // would have to lie where a folder does.
    if (!plan.Pictures.empty())
        made.Renames = pictureRenames(search, formats);
    if (plan.site())
        checkSiteNameClashes(plan, search, formats, made.Renames);
    // All sizes of an image are made from one decode of it, so the progress counts images.
    made.Sets = makeRunPictures(
        plan, search, formats, made.Renames, callbacks.ThumbnailMade, imagingReads, callbacks.Cancelled);
    stopIfCancelled(callbacks);
    if (!plan.site())
        return made;
    // A size this run does not make keeps no picture of a photo that is gone.
    for (const PictureSizeRow& row : PictureSizes)
        if (!plan.pictures(row.Size))
            removeOtherPictures(plan, paths::joinPath(plan.SiteFolder, row.Folder), search, formats, made.Renames);
    // Originals, which may tell where a photo was taken, are published only while asked for.
    if (plan.Originals)
        made.Originals = publishOriginals(plan, search);
    else
        removeOriginals(plan);
    return made;
}

// The order of the photos: without an order to make, the pages show each format's photos as
// found, written from the search's slices, not first copied into a list of every photo (16
// bytes each); a site's albums take the groups of the order.
struct PhotoSequence {
    std::vector<PhotoGroup> Groups;
    std::vector<ShownGroup> Shown; ///< of a run without albums; points into Groups
};

PhotoSequence orderPhotos(
    const RunPlan& plan, const FileSearch& search, const std::vector<FoundFormat>& formats, const PhotoDetails& details)
{
    const PhotoOrderRules& rules = plan.Order;
    const TakenTime taken = [&](std::size_t i) { return details.taken(i); };
    // One sequence in the order found, as the walk nearly always gives it: no list is made.
    const bool asFound = rules.OneSequence && !plan.Albums && inChosenOrder(search, formats, rules, taken);
    PhotoSequence sequence;
    if ((rules.OneSequence && !asFound) || plan.Albums)
        sequence.Groups = photoGroups(search, formats, rules, taken);
    if (!plan.Albums)
        sequence.Shown
            = asFound || !rules.OneSequence ? groupsOfFormats(formats, asFound) : groupsOfPhotos(sequence.Groups);
    return sequence;
}

// Writes the pages of a run without albums. A large gallery's later pages are written on the
// second core; a run that can be cancelled writes its pages in order, so that a cancel leaves
// the first pages and no others, and a site's pages of single photos follow the order of every
// cell.
PagesWritten writePlainPages(const RunPlan& plan, const PhotoSequence& sequence, const FileSearch& search,
    const PhotoDetails& details, const RunPictures& pictures, const PageRunHooks& hooks, const PageRecorder& record)
{
    const auto total = static_cast<std::int64_t>(search.foundCount());
    const std::uint64_t pageCount = plan.pageCount(total);
    const auto setup = [&] {
        return PageChainSetup { plan.OutputFile, total, std::nullopt, details.albumCaption(), record };
    };
    // Destroying the writers on a failure removes the unfinished page's temporary file.
    const PageWriters writers = makePageWriters(plan, setup());
    CellMaker cells(plan, search, details, pictures);
    PageWriters second;
    std::optional<CellMaker> secondCells;
    if (pageCount >= 2 && plan.TwoThreads) {
        second = makePageWriters(plan, setup());
        secondCells.emplace(plan, search, details, pictures);
    }
    return writeGalleryPages(writers, sequence.Shown, plan, pageCount, cells, hooks, second.empty() ? nullptr : &second,
        secondCells ? &*secondCells : nullptr);
}

// Writes every page with the writers of the plan, in its order: the pictures, the details, the
// order, then the pages.
GalleryResult writePages(const RunPlan& plan, const GalleryCallbacks& callbacks, const FileSearch& search,
    const std::vector<FoundFormat>& formats, const FolderHandle& imageFolder, std::future<MetadataCache> metadataCache)
{
    const auto total = static_cast<std::int64_t>(search.foundCount());
    checkPageTargets(plan, search, imageFolder);
    MadePictures made = makePictures(plan, search, formats, callbacks);
    const PhotoDetails details
        = PhotoDetails::read(plan.Details, plan.Settings.LastDir, search, std::move(metadataCache));
    stopIfCancelled(callbacks);
    const PhotoSequence sequence = orderPhotos(plan, search, formats, details);

    // Each page of a site is listed before it is written, so that whatever ends the run, the
    // next one knows the pages as its own.
    std::optional<SitePageList> pageList;
    PageRecorder recordPage;
    if (plan.site()) {
        pageList.emplace(plan.SiteFolder);
        recordPage = [&pageList](const std::string& page) { pageList->record(page); };
    }
    PageRunHooks hooks;
    hooks.BeforeCell = [&] { stopIfCancelled(callbacks); };
    if (callbacks.ImageWritten)
        hooks.CellWritten = [&](std::int64_t written) { callbacks.ImageWritten(written, total); };
    hooks.PageEnded = callbacks.PageWritten;
    // The pictures of each cell, relative to the site folder or the pages' folder.
    const RunPictures pictures { made.Sets, made.Originals, made.Renames };
    std::vector<std::string> warnings = details.warnings();
    PagesWritten pages;
    if (plan.Albums) {
        CellMaker cells(plan, search, details, pictures);
        AlbumPagesWritten albums = writeSiteAlbums(plan, siteAlbums(search, sequence.Groups, plan.Settings.Web.Sort),
            cells, details.albumCaption(), hooks, recordPage);
        warnings.insert(warnings.end(), albums.Warnings.begin(), albums.Warnings.end());
        pages = std::move(albums);
    } else {
        pages = writePlainPages(plan, sequence, search, details, pictures, hooks, recordPage);
    }
    // Once every page of a site is in place: the pages the previous run wrote and this one did
    // not are removed, and this run's listed for the next, each named as the run names it.
    if (pageList) {
        for (const std::string& page : pages.Pages)
            pages.PhotoPages.push_back(paths::makeAbsoluteNormal(page, plan.Settings.LastDir));
        pageList->finish(std::move(pages.PhotoPages));
    }
    RunThumbnails& thumbnails = made.Sets[static_cast<std::size_t>(PictureSize::Thumbnail)];
    // The pictures hold their folders' locks until here, when the last page is in place.
    return GalleryResult { GalleryOutcome::PagesWritten, std::move(pages.Pages), std::move(thumbnails.Unreadable),
        linkedOutside(
            std::move(thumbnails.LinkedOutside), search, made.Originals.LinkedOutside, details.linkedOutside()),
        std::move(thumbnails.UnreadableFormats), std::move(warnings), std::move(thumbnails.TooLarge), plan.site() };
}

} // namespace

GalleryResult createGallery(const GalleryOptions& settings, const GalleryCallbacks& callbacks, FileSearch& search)
{
    // A site is refused before anything is looked at when it would hold the images, and so is
    // a thumbnail folder that could replace them.
    const RunPlan plan = makeRunPlan(settings, static_cast<bool>(callbacks.Cancelled));

    search.setRecursive(settings.IncludeSubDirs);
    search.setWantSizes(!settings.HideImageSize);
    // Photo details are cached by file time, and a date order falls back on it: the walk looks
    // each photo up once for both.
    search.setWantTimes(plan.Details.any());
    search.setNoteTextFiles(plan.Details.any());

    // The gallery shows the formats' groups of images in the order of their table.
    const std::vector<const ImageFormat*> ticked = tickedFormats(settings);
    searchFor(search, ticked);

    // Pictures and a site never become images of the next run.
    std::vector<std::string> skipped;
    if (const PlannedPictures* thumbnails = plan.pictures(PictureSize::Thumbnail))
        skipped.push_back(thumbnails->Folder);
    if (plan.site())
        skipped.push_back(plan.SiteFolder);
    search.setSkippedDirectories(std::move(skipped));
    search.setSkipMarker(plan.Pictures.empty() ? std::string() : thumbnailFolderMarker());

    // The cache of the photos' details is read while the folders are walked.
    std::future<MetadataCache> metadataCache = PhotoDetails::loadCacheEarly(plan.Details, settings.LastDir);
    // The image directory is one directory, also when its name holds ";".
    search.setSingleStartDir(settings.LastDir);
    search.search();
    const std::vector<FoundFormat> formats = foundFormats(search, ticked);

    const auto total = static_cast<std::int64_t>(search.foundCount());
    if (callbacks.CountKnown)
        callbacks.CountKnown(total);
    if (total == 0)
        return GalleryResult { GalleryOutcome::NoImages, {}, {}, {}, {}, {}, {}, plan.site() };
    stopIfCancelled(callbacks);

    // The run never changes the current directory (it may run on a thread of its own): every
    // relative name it is given, the output name first, is taken relative to the image folder.
    const FolderHandle imageFolder = FolderHandle::open(settings.LastDir, false);

    // Nothing is written before every page name is known to be possible and the pages' folder
    // is there and locked. The lock is held until the last page is in place, so that a second
    // run cannot mix its pages in.
    checkPageNames(PageNames(plan.OutputFile, settings.LastDir), plan.pageCount(total), plan.PageDir, imageFolder);
    preparePageFolder(plan, imageFolder);
    const RunLock lock(imageFolder, plan.PageDir, plan.PageFolder);
    return writePages(plan, callbacks, search, formats, imageFolder, std::move(metadataCache));
}

GalleryResult createGallery(const GalleryOptions& settings, const GalleryCallbacks& callbacks)
{
    FileSearch search;
    return createGallery(settings, callbacks, search);
}

} // namespace lumigal
