// SPDX-License-Identifier: MIT
#include "gallery/pictures/RunPictures.h"

#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "gallery/pages/PageNames.h"
#include "gallery/site/SiteFolder.h"
#include "thumbnails/ThumbnailBatch.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// Refuses a thumbnail folder at (or below) the name of one of the run's pages: the folder would
// take the page's place. Every page lies in the pages' folder.
void refusePageNames(const GalleryOptions& options, const std::string& folder, std::uint64_t pages)
{
    const std::string pagesFolder = pageFolder(options);
    if (!paths::isInsideDir(folder, pagesFolder))
        return;
    const std::string below = paths::relativeToDir(folder, pagesFolder);
    const std::string_view first = std::string_view(below).substr(0, below.find(paths::Separator));
    const PageNames names(options.OutputFile, options.LastDir);
    for (std::uint64_t k = 0; k < pages; ++k)
        if (paths::fileName(names.file(k)) == first)
            throw Error("The thumbnail folder \"" + folder + "\" would take the place of the page \"" + names.file(k)
                + "\". Nothing was written; choose another thumbnail folder.");
}

// Opens the thumbnail folder, creating it. The pages' folder is opened as its path says; the
// part of Folder below it is opened a name at a time, never through a link. A folder outside
// the pages' folder ("../thumbs") is reached through its parent the same way.
FolderHandle openThumbnailFolder(const GalleryOptions& options, const std::string& folder)
{
    const std::string pagesFolder = pageFolder(options);
    if (folder == pagesFolder)
        return FolderHandle::open(pagesFolder, true);
    if (paths::isInsideDir(folder, pagesFolder))
        return FolderHandle::open(pagesFolder, true).subfolder(paths::relativeToDir(folder, pagesFolder), true);
    const std::string parent(paths::parentDir(folder));
    return FolderHandle::open(parent, true).subfolder(paths::fileName(folder), true);
}

} // namespace

std::string thumbnailFolder(const GalleryOptions& options)
{
    const std::string& name = options.Thumbnails.Folder;
    if (name.empty() || paths::isAbsolute(name))
        throw Error("The thumbnail folder \"" + name
            + "\" must be a folder name relative to the folder of the page. Nothing was written.");
    const std::string folder = paths::makeAbsoluteNormal(name, pageFolder(options));
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    if (paths::isOrHoldsDir(folder, options.LastDir))
        throw Error("The thumbnail folder \"" + folder
            + "\" is or holds the image directory, so thumbnails could replace images. Nothing was "
              "written; choose another thumbnail folder.");
    // Thumbnails are never written through a link: one could lead them onto the images. The
    // pages' folder itself ("."), though, is where the user's own path leads.
    struct stat own { };
    if (folder != pageFolder(options) && ::lstat(folder.c_str(), &own) == 0 && !S_ISDIR(own.st_mode))
        throw Error("The thumbnail folder \"" + folder + "\" "
            + (S_ISLNK(own.st_mode) ? "is a symbolic link, which thumbnails are never written through"
                                    : "is not a folder but a file")
            + ". Nothing was written; choose another thumbnail folder.");
    return folder;
}

std::string thumbnailFolderMarker()
{
    return std::string(ThumbnailIndex::FileName);
}

bool imagingReads(const ImageFormat& format)
{
    return imagingLibraryReads(std::string(format.suffix()));
}

std::vector<RunThumbnails> makeRunPictureSets(const GalleryOptions& options,
    const std::vector<RunPictureTarget>& targets, const FileSearch& found, const std::vector<FoundFormat>& formats,
    const PictureRenames& renames, const std::function<void(std::int64_t done, std::int64_t total)>& progress,
    const FormatReadable& readable, const std::function<bool()>& cancelled)
{
    const std::uint64_t pages = galleryPageCount(static_cast<std::int64_t>(found.foundCount()), options);
    std::vector<RunThumbnails> made(targets.size());
    std::vector<FolderHandle> folders;
    folders.reserve(targets.size());
    std::vector<ThumbnailTarget> batchTargets;
    batchTargets.reserve(targets.size());
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const std::string& folder = targets[t].Folder;
        refusePageNames(options, folder, pages);
        folders.push_back(openThumbnailFolder(options, folder));
        const FolderHandle& pictures = folders.back();
        // Two runs sharing a thumbnail folder would mix their thumbnails' sizes. The pages'
        // folder is locked already, and a second lock on it, through another open, would wait
        // for the first.
        struct stat pagesInfo { };
        if (::stat(pageFolder(options).c_str(), &pagesInfo) != 0
            || static_cast<std::uint64_t>(pagesInfo.st_dev) != pictures.device()
            || static_cast<std::uint64_t>(pagesInfo.st_ino) != pictures.inode())
            made[t].Lock = std::make_unique<RunLock>(pictures, folder);
    }
    for (std::size_t t = 0; t < targets.size(); ++t)
        batchTargets.push_back(ThumbnailTarget { &folders[t], targets[t].Spec });

    // Every image is protected from being replaced by a thumbnail, also one that gets none.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> images; // device and inode, sorted
    images.reserve(found.foundCount());
    for (std::size_t i = 0; i < found.foundCount(); ++i) {
        const FoundFileInfo info = found.foundInfo(i);
        images.emplace_back(info.Device, info.Inode);
    }
    std::ranges::sort(images);

    // The compact search records give each path as it is needed; the run never builds the
    // search's full list of paths. A format the library cannot read is named once, rather
    // than each of its images failing on its own.
    std::vector<ThumbnailJob> jobs;
    std::vector<std::size_t> imageOfJob;
    std::vector<UnreadableFormat> unreadableFormats;
    jobs.reserve(found.foundCount());
    imageOfJob.reserve(found.foundCount());
    for (const FoundFormat& format : formats) {
        const std::size_t count = format.Found.End - format.Found.Begin;
        if (count == 0)
            continue;
        if (!format.Format->Established && !readable(*format.Format)) {
            unreadableFormats.push_back(UnreadableFormat { format.Format, count });
            continue;
        }
        for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
            std::string source = found.foundFile(i);
            const std::size_t below = found.foundInfo(i).RelOffset;
            std::string thumbnail = picturePath(renames, i, std::string_view(source).substr(below), *format.Format);
            jobs.push_back(ThumbnailJob { std::move(source), std::move(thumbnail), below });
            imageOfJob.push_back(i);
        }
    }

    ThumbnailBatchHooks hooks;
    if (progress)
        hooks.Progress = [&](std::size_t done, std::size_t total) {
            progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
        };
    hooks.IsProtected = [&](std::uint64_t device, std::uint64_t inode) {
        return std::ranges::binary_search(images, std::pair { device, inode });
    };
    // Every image is read below the image folder, never through a link that leads out of it.
    const FolderHandle imageFolder = FolderHandle::open(options.LastDir, false);
    hooks.Images = &imageFolder;
    hooks.Cancelled = cancelled;
    // A site publishes the pictures of its photos and no others.
    hooks.RemoveOthers = isSite(options);
    ThumbnailSetResult batch = makeThumbnailSets(batchTargets, jobs, hooks);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        ThumbnailBatchResult& result = batch.Targets[t];
        made[t].Sizes.resize(found.foundCount());
        for (std::size_t job = 0; job < result.Sizes.size(); ++job)
            made[t].Sizes[imageOfJob[job]] = result.Sizes[job];
        made[t].Unreadable = std::move(result.Unreadable);
        made[t].TooLarge = std::move(result.TooLarge);
        made[t].LinkedOutside = std::move(result.LinkedOutside);
        made[t].UnreadableFormats = unreadableFormats;
    }
    return made;
}

std::string oversizedImageText(const OversizedImage& image)
{
    return "the image \"" + image.Source + "\" has " + std::to_string(image.Size.Width) + "x"
        + std::to_string(image.Size.Height) + " pixels, more than the limit of " + std::to_string(image.Limit)
        + " ([Thumbnails] MaxPixels)";
}

ThumbnailSpec runThumbnailSpec(const GalleryOptions& options)
{
    ThumbnailSpec spec;
    spec.Quality = options.Thumbnails.Quality;
    spec.MaxPixels = options.Thumbnails.MaxPixels;
    if (options.UseWidth || options.UseHeight) {
        spec.MaxWidth = options.UseWidth ? options.PixelWidth : 0;
        spec.MaxHeight = options.UseHeight ? options.PixelHeight : 0;
    } else {
        spec.MaxWidth = spec.MaxHeight = options.Thumbnails.Size;
    }
    return spec;
}

ThumbnailSpec runLargeCopySpec(const GalleryOptions& options)
{
    ThumbnailSpec spec;
    spec.Quality = options.Thumbnails.Quality;
    spec.MaxPixels = options.Thumbnails.MaxPixels;
    spec.MaxWidth = spec.MaxHeight = options.Thumbnails.LargeSize;
    return spec;
}

std::string thumbnailSource(const GalleryOptions& options, std::string_view picturePath)
{
    return pictureSource(options.Thumbnails.Folder, picturePath);
}

std::string pictureSource(std::string_view folder, std::string_view picturePath)
{
    while (folder.size() > 1 && folder.back() == paths::Separator)
        folder.remove_suffix(1);
    return paths::joinPath(folder, picturePath);
}

void removeOtherPictures(const GalleryOptions& options, const std::string& folder, const FileSearch& found,
    const std::vector<FoundFormat>& formats, const PictureRenames& renames)
{
    const FolderHandle site = FolderHandle::open(pageFolder(options), false);
    FolderHandle pictures;
    try {
        pictures = site.findSubfolder(paths::relativeToDir(folder, pageFolder(options)));
    } catch (const IoError&) {
        return; // a link or a file where the folder was: nothing there is the run's
    }
    if (!pictures)
        return;
    ThumbnailIndex index = ThumbnailIndex::load(pictures);
    index.removeLeftovers(pictures);
    std::unordered_set<std::string> shown;
    if (index.size() > 0) {
        shown.reserve(found.foundCount());
        std::string path;
        for (const FoundFormat& format : formats)
            for (std::size_t i = format.Found.Begin; i < format.Found.End; ++i) {
                path.clear();
                found.appendRelativePath(i, path);
                shown.insert(picturePath(renames, i, path, *format.Format));
            }
    }
    index.removeOthers(pictures, [&shown](const std::string& path) { return shown.contains(path); });
    if (index.changed())
        index.save(pictures);
}

} // namespace lumigal
