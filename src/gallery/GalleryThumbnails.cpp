// SPDX-License-Identifier: MIT
#include "gallery/GalleryThumbnails.h"

#include "common/PathRules.h"
#include "gallery/PageNames.h"
#include "thumbnails/ThumbnailBatch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// Chooses and checks the thumbnail folder, makes the thumbnails of a search's images and forms the
// links to them. The folder check throws before anything is made, and its result is the folder the
// batch then takes. Batch paths and page links both go through thumbnailRelativePath, which keeps
// each link pointing at its file. A path that cannot be resolved becomes an empty string here.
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
    const std::string folder = paths::makeAbsoluteNormal(name, pageFolder(options));
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    const std::string realFolder = realPath(folder);
    const std::string realImages = realPath(options.LastDir);
    // A folder that does not exist yet has no real path, so only the names are compared then. With
    // images in /a/b, both /a/b and /a are refused, while /a/b/t passes.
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
    // The compact search records give each path as it is needed; the run never builds the
    // search's full list of paths.
    std::vector<ThumbnailJob> jobs;
    jobs.reserve(found.foundCount());
    std::vector<std::pair<std::uint64_t, std::uint64_t>> images; // device and inode, sorted
    images.reserve(found.foundCount());
    for (std::size_t i = 0; i < found.foundCount(); ++i) {
        const FoundFileInfo info = found.foundInfo(i);
        std::string source = found.foundFile(i);
        // Must run before source is moved into the job, since the view points into it. Job i
        // belongs to found image i.
        std::string thumbnail = thumbnailRelativePath(std::string_view(source).substr(info.RelOffset));
        jobs.push_back(ThumbnailJob { std::move(source), std::move(thumbnail) });
        images.emplace_back(info.Device, info.Inode);
    }
    // The binary search in IsProtected needs this order.
    std::ranges::sort(images);

    ThumbnailSpec spec;
    spec.Quality = options.Thumbnails.Quality;
    spec.MaxPixels = options.Thumbnails.MaxPixels;
    // Either page dimension replaces the thumbnail size option for both sides: width alone, at
    // 200, gives 200 by 0.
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
    // Compares device and inode, so an image is recognised under any name, hard links included.
    // Both hooks refer to locals and parameters of this call and must not be kept beyond it.
    hooks.IsProtected = [&](std::uint64_t device, std::uint64_t inode) {
        return std::ranges::binary_search(images, std::pair { device, inode });
    };
    ThumbnailBatchResult batch = makeThumbnails(folder, jobs, spec, hooks);
    return RunThumbnails { std::move(batch.Sizes), std::move(batch.Unreadable) };
}

std::string thumbnailSource(const GalleryOptions& options, std::string_view imageRelativePath)
{
    std::string_view folder = options.Thumbnails.Folder;
    // Drops trailing separators before joining, but leaves at least one character.
    while (folder.size() > 1 && folder.back() == paths::Separator)
        folder.remove_suffix(1);
    return paths::joinPath(folder, thumbnailRelativePath(imageRelativePath));
}

} // namespace lumigal
