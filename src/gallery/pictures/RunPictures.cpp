// SPDX-License-Identifier: MIT
#include "gallery/pictures/RunPictures.h"

#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "gallery/pages/PageNames.h"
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
void refusePageNames(const RunPlan& plan, const std::string& folder, std::uint64_t pages)
{
    const std::string& pagesFolder = plan.PageFolder;
    if (!paths::isInsideDir(folder, pagesFolder))
        return;
    const std::string below = paths::relativeToDir(folder, pagesFolder);
    const std::string_view first = std::string_view(below).substr(0, below.find(paths::Separator));
    const PageNames names(plan.OutputFile, plan.Settings.LastDir);
    for (std::uint64_t k = 0; k < pages; ++k)
        if (paths::fileName(names.file(k)) == first)
            throw Error("The thumbnail folder \"" + folder + "\" would take the place of the page \"" + names.file(k)
                + "\". Nothing was written; choose another thumbnail folder.");
}

// Opens the thumbnail folder, creating it. The pages' folder is opened as its path says; the
// part of Folder below it is opened a name at a time, never through a link. A folder outside
// the pages' folder ("../thumbs") is reached through its parent the same way.
FolderHandle openThumbnailFolder(const RunPlan& plan, const std::string& folder)
{
    const std::string& pagesFolder = plan.PageFolder;
    if (folder == pagesFolder)
        return FolderHandle::open(pagesFolder, true);
    if (paths::isInsideDir(folder, pagesFolder))
        return FolderHandle::open(pagesFolder, true).subfolder(paths::relativeToDir(folder, pagesFolder), true);
    const std::string parent(paths::parentDir(folder));
    return FolderHandle::open(parent, true).subfolder(paths::fileName(folder), true);
}

} // namespace

std::string thumbnailFolderMarker()
{
    return std::string(ThumbnailIndex::FileName);
}

bool imagingReads(const ImageFormat& format)
{
    return imagingLibraryReads(std::string(format.suffix()));
}

RunPictureSets makeRunPictures(const RunPlan& plan, const FileSearch& found, const std::vector<FoundFormat>& formats,
    const PictureRenames& renames, const std::function<void(std::int64_t done, std::int64_t total)>& progress,
    const FormatReadable& readable, const std::function<bool()>& cancelled)
{
    RunPictureSets made;
    const std::vector<PlannedPictures>& targets = plan.Pictures;
    if (targets.empty())
        return made;
    const std::uint64_t pages = plan.pageCount(static_cast<std::int64_t>(found.foundCount()));
    std::vector<FolderHandle> folders;
    folders.reserve(targets.size());
    std::vector<ThumbnailTarget> batchTargets;
    batchTargets.reserve(targets.size());
    for (const PlannedPictures& target : targets) {
        const std::string& folder = target.Folder;
        refusePageNames(plan, folder, pages);
        folders.push_back(openThumbnailFolder(plan, folder));
        const FolderHandle& pictures = folders.back();
        // Two runs sharing a thumbnail folder would mix their thumbnails' sizes. The pages'
        // folder is locked already, and a second lock on it, through another open, would wait
        // for the first.
        struct stat pagesInfo { };
        if (::stat(plan.PageFolder.c_str(), &pagesInfo) != 0
            || static_cast<std::uint64_t>(pagesInfo.st_dev) != pictures.device()
            || static_cast<std::uint64_t>(pagesInfo.st_ino) != pictures.inode())
            made[static_cast<std::size_t>(target.Size)].Lock = std::make_unique<RunLock>(pictures, folder);
    }
    for (std::size_t t = 0; t < targets.size(); ++t)
        batchTargets.push_back(ThumbnailTarget { &folders[t], targets[t].Box });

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
    const FolderHandle imageFolder = FolderHandle::open(plan.Settings.LastDir, false);
    hooks.Images = &imageFolder;
    hooks.Cancelled = cancelled;
    // A site publishes the pictures of its photos and no others.
    hooks.RemoveOthers = plan.site();
    ThumbnailSetResult batch = makeThumbnailSets(batchTargets, jobs, hooks);
    for (std::size_t t = 0; t < targets.size(); ++t) {
        ThumbnailBatchResult& result = batch.Targets[t];
        RunThumbnails& set = made[static_cast<std::size_t>(targets[t].Size)];
        set.Sizes.resize(found.foundCount());
        for (std::size_t job = 0; job < result.Sizes.size(); ++job)
            set.Sizes[imageOfJob[job]] = result.Sizes[job];
        set.Unreadable = std::move(result.Unreadable);
        set.TooLarge = std::move(result.TooLarge);
        set.LinkedOutside = std::move(result.LinkedOutside);
        set.UnreadableFormats = unreadableFormats;
    }
    return made;
}

std::string oversizedImageText(const OversizedImage& image)
{
    return "the image \"" + image.Source + "\" has " + std::to_string(image.Size.Width) + "x"
        + std::to_string(image.Size.Height) + " pixels, more than the limit of " + std::to_string(image.Limit)
        + " ([Thumbnails] MaxPixels)";
}

std::string pictureSource(std::string_view folder, std::string_view picturePath)
{
    while (folder.size() > 1 && folder.back() == paths::Separator)
        folder.remove_suffix(1);
    return paths::joinPath(folder, picturePath);
}

void removeOtherPictures(const RunPlan& plan, const std::string& folder, const FileSearch& found,
    const std::vector<FoundFormat>& formats, const PictureRenames& renames)
{
    const FolderHandle site = FolderHandle::open(plan.SiteFolder, false);
    FolderHandle pictures;
    try {
        pictures = site.findSubfolder(paths::relativeToDir(folder, plan.SiteFolder));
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
