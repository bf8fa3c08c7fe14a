// SPDX-License-Identifier: MIT
#include "gallery/GalleryThumbnails.h"

#include "common/PathRules.h"
#include "thumbnails/ThumbnailBatch.h"

#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace lumigal {

namespace {

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool isOrHolds(const std::string& folder, const std::string& dir)
{
    return folder == dir || paths::isInsideDir(dir, folder);
}

} // namespace

std::string thumbnailFolder(const GalleryOptions& options)
{
    const std::string& name = options.Thumbnails.Folder;
    if (name.empty() || paths::isAbsolute(name))
        throw Error("The thumbnail folder \"" + name
            + "\" must be a folder name relative to the folder of the page. Nothing was written.");
    const std::string page = paths::makeAbsoluteNormal(options.OutputFile, options.LastDir);
    const std::string folder = paths::makeAbsoluteNormal(name, paths::parentDir(page));
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    const std::string realFolder = realPath(folder);
    const std::string realImages = realPath(options.LastDir);
    if (isOrHolds(folder, options.LastDir)
        || (!realFolder.empty() && !realImages.empty() && isOrHolds(realFolder, realImages)))
        throw Error("The thumbnail folder \"" + folder
            + "\" is or holds the image directory, so thumbnails could replace images. Nothing was "
              "written; choose another thumbnail folder.");
    return folder;
}

RunThumbnails makeRunThumbnails(const GalleryOptions& options, const std::string& folder, const FileSearch& found,
    const std::function<void(std::int64_t done, std::int64_t total)>& progress)
{
    std::vector<ThumbnailJob> jobs;
    jobs.reserve(found.foundFiles().size());
    std::unordered_set<std::uint64_t> images;
    const auto key = [](std::uint64_t device, std::uint64_t inode) { return inode * 1000003u ^ device; };
    for (std::size_t i = 0; i < found.foundFiles().size(); ++i) {
        const std::string& path = found.foundFiles()[i];
        const FoundFileInfo& info = found.foundFileInfos()[i];
        jobs.push_back(ThumbnailJob { path, thumbnailRelativePath(std::string_view(path).substr(info.RelOffset)) });
        images.insert(key(info.Device, info.Inode));
    }

    ThumbnailSpec spec;
    spec.Quality = options.Thumbnails.Quality;
    if (options.UseWidth || options.UseHeight) {
        spec.MaxWidth = options.UseWidth ? options.PixelWidth : 0;
        spec.MaxHeight = options.UseHeight ? options.PixelHeight : 0;
    } else {
        spec.MaxWidth = spec.MaxHeight = options.Thumbnails.Size;
    }

    ThumbnailBatchHooks hooks;
    if (progress)
        hooks.Progress = [&](std::size_t done, std::size_t total) {
            progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
        };
    // The key set may hold false matches; a match is checked against every image exactly.
    hooks.IsProtected = [&](std::uint64_t device, std::uint64_t inode) {
        if (!images.contains(key(device, inode)))
            return false;
        for (const FoundFileInfo& info : found.foundFileInfos())
            if (info.Device == device && info.Inode == inode)
                return true;
        return false;
    };
    ThumbnailBatchResult batch = makeThumbnails(folder, jobs, spec, hooks);
    return RunThumbnails { std::move(batch.Sizes), std::move(batch.Unreadable) };
}

std::string thumbnailSource(const GalleryOptions& options, std::string_view imageRelativePath)
{
    std::string_view folder = options.Thumbnails.Folder;
    while (folder.size() > 1 && folder.back() == paths::Separator)
        folder.remove_suffix(1);
    return paths::joinPath(folder, thumbnailRelativePath(imageRelativePath));
}

} // namespace lumigal
