// SPDX-License-Identifier: MIT
#include "gallery/PhotoDetails.h"

#include "common/PathRules.h"
#include "gallery/CaptionFiles.h"
#include "gallery/MetadataCache.h"
#include "gallery/PhotoMetadata.h"
#include "gallery/SidecarCaption.h"
#include "thumbnails/MetadataModule.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace lumigal {

namespace {

bool wantsCaptions(const GalleryOptions& options)
{
    // Only the modern pages have a place for a photo's own words.
    return options.Style == ModernStyle && options.Web.Captions;
}

bool wantsMetadata(const GalleryOptions& options)
{
    return wantsCaptions(options) || (options.Style == ModernStyle && options.Web.ShowExif)
        || options.Web.Sort != SortByName;
}

struct PhotoReading {
    PhotoInfo Info;
    std::vector<std::string> Warnings;
    std::optional<FileStamp> Stamp; ///< none when the file could not be looked at
    /// What its metadata said, before a caption file had its say: what the cache keeps.
    std::optional<CachedMetadata> Embedded;
    bool FromCache = false; ///< the cache knew it: kept there as it is
};

// What the walk learnt of the photo. A search that kept no times gives no stamp: the photo is
// then read, and its reading not cached.
std::optional<FileStamp> fileStamp(const FileSearch& search, std::size_t found)
{
    if (!search.wantTimes())
        return std::nullopt;
    const FoundFileInfo known = search.foundInfo(found);
    return FileStamp { known.Size, known.ModifiedNs, known.Inode };
}

// The photo's embedded metadata, from the cache when its file is unchanged; module gives the
// metadata module, loaded the first time a photo must be read.
PhotoReading readPhoto(const std::string& photo, std::optional<FileStamp> stamp, std::string_view relativePath,
    const CaptionFiles* captions, const MetadataCache& cache, const std::function<const MetadataModule&()>& module)
{
    PhotoReading reading;
    reading.Stamp = stamp;
    const CachedMetadata* known = reading.Stamp ? cache.find(std::string(relativePath), *reading.Stamp) : nullptr;
    if (known) {
        reading.Info = known->Info;
        reading.Warnings = known->Warnings;
        reading.FromCache = true;
    } else {
        try {
            std::vector<std::string> problems;
            reading.Info = photoInfoFromFields(module().read(photo), problems);
            for (const std::string& problem : problems)
                reading.Warnings.push_back(
                    "the metadata of the image \"" + photo + "\": " + problem + "; it was left out");
        } catch (const MetadataError& error) {
            reading.Warnings.push_back(error.what());
        }
    }
    if (reading.Stamp && !known)
        reading.Embedded = CachedMetadata { reading.Info, reading.Warnings };
    if (!captions)
        reading.Info.Caption = {};
    else if (captions->mayExist(sidecarPath(photo))) {
        SidecarCaption sidecar = readSidecarCaption(photo);
        if (sidecar.Warning)
            reading.Warnings.push_back(std::move(*sidecar.Warning));
        // The caption file is the photographer's last word: it replaces what is embedded.
        if (sidecar.Caption)
            reading.Info.Caption = std::move(*sidecar.Caption);
    }
    return reading;
}

} // namespace

bool PhotoDetails::wanted(const GalleryOptions& options)
{
    return wantsMetadata(options);
}

PhotoDetails PhotoDetails::read(const GalleryOptions& options, const FileSearch& search)
{
    PhotoDetails details;
    if (!wanted(options))
        return details;
    // The photos' folders are listed once for their caption files, rather than one look per photo.
    const std::optional<CaptionFiles> captionFiles
        = wantsCaptions(options) ? std::optional(CaptionFiles::list(search)) : std::nullopt;
    const bool captions = captionFiles.has_value();
    // Only a run that meets a new or changed photo loads the metadata module.
    std::once_flag loaded;
    const MetadataModule* shared = nullptr;
    const std::function<const MetadataModule&()> module = [&]() -> const MetadataModule& {
        std::call_once(loaded, [&] { shared = &MetadataModule::shared(); });
        return *shared;
    };
    MetadataCache cache = MetadataCache::load(paths::isAbsolute(options.LastDir) ? options.LastDir : std::string());

    const std::size_t count = search.foundCount();
    std::vector<PhotoReading> readings(count);
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < count && !failed; i = next++) {
                const std::string photo = search.foundFile(i);
                readings[i] = readPhoto(photo, fileStamp(search, i),
                    std::string_view(photo).substr(search.foundInfo(i).RelOffset),
                    captionFiles ? &*captionFiles : nullptr, cache, module);
            }
        } catch (...) {
            // Only the first failure is kept; the others stop at their next photo.
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    // Reading is mostly waiting for the disk, so a few threads help even on one core.
    const std::size_t threads = std::min<std::size_t>(std::max(2u, std::thread::hardware_concurrency()), 8);
    std::vector<std::jthread> workers;
    for (std::size_t t = 1; t < std::min(threads, count); ++t)
        workers.emplace_back(work);
    work();
    workers.clear();
    if (failure)
        std::rethrow_exception(failure);

    if (captions) {
        SidecarCaption album = readFolderCaption(options.LastDir);
        details.m_albumCaption = std::move(album.Caption);
        if (album.Warning)
            details.m_warnings.push_back(std::move(*album.Warning));
    }
    if (paths::isAbsolute(options.LastDir)) {
        std::string relativePath;
        for (std::size_t i = 0; i < count; ++i) {
            if (!readings[i].Embedded && !readings[i].FromCache)
                continue;
            relativePath.clear();
            search.appendRelativePath(i, relativePath);
            if (readings[i].FromCache)
                cache.keepFound(relativePath);
            else
                cache.keep(relativePath, *readings[i].Stamp, std::move(*readings[i].Embedded));
        }
        if (std::string problem = cache.save(); !problem.empty())
            details.m_warnings.push_back(std::move(problem));
    }
    details.m_infos.reserve(count);
    for (PhotoReading& reading : readings) {
        details.m_infos.push_back(std::move(reading.Info));
        for (std::string& warning : reading.Warnings)
            details.m_warnings.push_back(std::move(warning));
    }
    return details;
}

} // namespace lumigal
