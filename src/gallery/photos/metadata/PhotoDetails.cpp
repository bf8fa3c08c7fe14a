// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/PhotoDetails.h"

#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "common/WorkerThreads.h"
#include "gallery/photos/metadata/CaptionFiles.h"
#include "gallery/photos/metadata/MetadataCache.h"
#include "gallery/photos/metadata/PhotoMetadata.h"
#include "gallery/photos/metadata/SidecarCaption.h"
#include "metadata/MetadataModule.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace lumigal {

namespace {

// A photo the cache could not answer for alone: its metadata is to be read (new or changed),
// or its caption file (which is never cached: a run looks at it each time).
struct PhotoWork {
    std::size_t Found = 0;
    bool Metadata = false;
    bool Sidecar = false;
};

struct PhotoReading {
    PhotoInfo Info; ///< with Metadata: what it said; with Sidecar: the caption, when there is one
    std::vector<std::string> Warnings;
    /// What its metadata said, before a caption file had its say: what the cache keeps.
    std::optional<CachedMetadata> Embedded;
    bool SidecarCaption = false; ///< Info.Caption came from a caption file
    bool LinkedOutside = false; ///< its metadata was not read: it links outside the image folder
};

// What the walk learnt of the photo. A search that kept no times gives no stamp: the photo is
// then read, and its reading not cached.
std::optional<FileStamp> fileStamp(const FileSearch& search, const FoundFileInfo& known)
{
    if (!search.wantTimes())
        return std::nullopt;
    return FileStamp { known.Size, known.ModifiedNs, known.Inode };
}

std::optional<FileStamp> fileStamp(const FileSearch& search, std::size_t found)
{
    return search.wantTimes() ? fileStamp(search, search.foundInfo(found)) : std::nullopt;
}

// Reads what work asks of the photo at photo, relativePath below images; module gives the
// metadata module, loaded the first time a photo must be read.
PhotoReading readPhoto(const FolderHandle& images, const std::string& photo, std::string_view relativePath,
    const PhotoWork& work, bool keep, const std::function<const MetadataModule&()>& module)
{
    PhotoReading reading;
    if (work.Metadata) {
        // Read through one descriptor opened below the image folder: a link that leads out of it,
        // then or by the time it is read, is never followed.
        const RegularFile file(images, relativePath, LinkRule::Inside);
        reading.LinkedOutside = file.linked();
        try {
            std::vector<std::string> problems;
            if (!reading.LinkedOutside)
                reading.Info = photoInfoFromValues(module().read(photo, file).views(), problems);
            for (const std::string& problem : problems)
                reading.Warnings.push_back(
                    "the metadata of the image \"" + photo + "\": " + problem + "; it was left out");
        } catch (const MetadataError& error) {
            reading.Warnings.push_back(error.what());
        }
        // What was not read is looked at again next time.
        if (keep && !reading.LinkedOutside)
            reading.Embedded = CachedMetadata { reading.Info, reading.Warnings };
    }
    if (work.Sidecar) {
        SidecarCaption sidecar = readSidecarCaption(images, relativePath, photo);
        if (sidecar.Warning)
            reading.Warnings.push_back(std::move(*sidecar.Warning));
        // The caption file is the photographer's last word: it replaces what is embedded.
        if (sidecar.Caption) {
            reading.Info.Caption = std::move(*sidecar.Caption);
            reading.SidecarCaption = true;
        }
    }
    return reading;
}

// Reads what each of work asks, on a few threads; keep: what the metadata said is to be cached.
// Throws the first failure met.
std::vector<PhotoReading> readPhotos(
    const FolderHandle& images, const FileSearch& search, const std::vector<PhotoWork>& work, bool keep)
{
    if (work.empty())
        return {}; // not even the count of processors is asked for
    // Only a run that meets a new or changed photo loads the metadata module.
    std::once_flag loaded;
    const MetadataModule* shared = nullptr;
    const std::function<const MetadataModule&()> module = [&]() -> const MetadataModule& {
        std::call_once(loaded, [&] { shared = &MetadataModule::shared(); });
        return *shared;
    };
    std::vector<PhotoReading> readings(work.size());
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::atomic<bool> failed = false;
    const auto run = [&] {
        try {
            for (std::size_t k = next++; k < work.size() && !failed; k = next++) {
                const std::string photo = search.foundFile(work[k].Found);
                const std::size_t below = search.foundInfo(work[k].Found).RelOffset;
                readings[k] = readPhoto(images, photo, std::string_view(photo).substr(below), work[k], keep, module);
            }
        } catch (...) {
            // Only the first failure is kept; the others stop at their next photo.
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    // Reading is mostly waiting for the disk, so a few threads help even on one core; a run
    // with little or nothing to read starts none. Each read holds at most what the metadata
    // module lets the library parse of one photo (some ten megabytes), so the readers at once
    // are bounded too: sixteen photos at the module's bounds take 75 MB on eight.
    constexpr std::size_t MaxReaders = 8;
    const std::size_t threads = std::min<std::size_t>(std::max(2u, std::thread::hardware_concurrency()), MaxReaders);
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (std::size_t t = 1; t < std::min(threads, work.size()); ++t) {
        std::jthread worker = startThread<std::jthread>(run);
        if (!worker.joinable())
            break; // no thread to be had: those started and this one read every photo
        workers.push_back(std::move(worker));
    }
    run();
    workers.clear();
    if (failure)
        std::rethrow_exception(failure);
    return readings;
}

} // namespace

std::optional<PhotoInfoView> PhotoDetails::find(std::size_t found) const
{
    if (found >= m_sources.size())
        return std::nullopt;
    const std::uint32_t source = m_sources[found];
    PhotoInfoView info = source & ViewSource ? m_views[source & ~ViewSource] : m_cache.info(source);
    if (!m_captions)
        info.Title = info.Description = {};
    return info;
}

std::optional<std::int64_t> PhotoDetails::taken(std::size_t found) const
{
    if (found >= m_sources.size())
        return std::nullopt;
    const std::uint32_t source = m_sources[found];
    return source & ViewSource ? m_views[source & ~ViewSource].Taken : m_cache.taken(source);
}

std::future<MetadataCache> PhotoDetails::loadCacheEarly(const DetailsWanted& wanted, const std::string& imageDir)
{
    if (!wanted.any() || !paths::isAbsolute(imageDir))
        return {};
    // Without a thread to be had, read() loads it itself.
    return startAsync([dir = imageDir] { return MetadataCache::load(dir); });
}

PhotoDetails PhotoDetails::read(const DetailsWanted& wanted, const std::string& imageDir, const FileSearch& search,
    std::future<MetadataCache> early)
{
    PhotoDetails details;
    if (!wanted.any())
        return details;
    // The photos' folders are listed once for their caption files, rather than one look per photo.
    const std::optional<CaptionFiles> captionFiles
        = wanted.Captions ? std::optional(CaptionFiles::list(search)) : std::nullopt;
    const bool captions = captionFiles.has_value();
    const bool cached = paths::isAbsolute(imageDir);
    MetadataCache cache = early.valid() ? early.get() : MetadataCache::load(cached ? imageDir : std::string());
    if (!cache.problem().empty())
        details.m_warnings.push_back(cache.problem());

    // First what the cache knows, photo after photo in the order found, on this thread: a run
    // that finds every photo unchanged ends here, having read no photo and started no reader.
    constexpr std::uint32_t NotCached = UINT32_MAX;
    const std::size_t count = search.foundCount();
    details.m_sources.assign(count, NotCached);
    details.m_captions = captions;
    std::vector<PhotoWork> work;
    std::string folder;
    bool folderCaptions = false;
    std::uint64_t lastFolder = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::uint64_t photoFolder = search.foundFolder(i); i == 0 || photoFolder != lastFolder) {
            lastFolder = photoFolder;
            folder.clear();
            search.appendRelativePath(i, folder);
            const std::size_t slash = folder.rfind('/');
            folder.resize(slash == std::string::npos ? 0 : slash);
            cache.enterFolder(folder);
            if (captions) {
                const std::string photo = search.foundFile(i);
                folderCaptions = captionFiles->mayHoldAny(std::string_view(photo).substr(0, photo.rfind('/')));
            }
        }
        const FoundFileInfo known = search.foundInfo(i);
        const std::optional<FileStamp> stamp = fileStamp(search, known);
        // An entry cannot tell where a link led when it was made, perhaps out of the image
        // folder: a photo found through a link is read anew, below the image folder.
        const std::uint32_t entry
            = stamp && !known.Link ? cache.find(search.foundName(i), *stamp).value_or(NotCached) : NotCached;
        const bool sidecar = folderCaptions && captionFiles->mayExist(sidecarPath(search.foundFile(i)));
        details.m_sources[i] = entry;
        if (entry == NotCached || sidecar)
            work.push_back(PhotoWork { i, entry == NotCached, sidecar });
    }
    // Only a photo the walk gave a stamp to can be found again in the cache.
    const bool keep = cached && search.wantTimes();
    // Every photo and caption file is read below the image folder.
    const FolderHandle images = work.empty() && !captions ? FolderHandle() : FolderHandle::open(imageDir, false);
    std::vector<PhotoReading> readings = readPhotos(images, search, work, keep);

    if (captions) {
        SidecarCaption album = readFolderCaption(images, "");
        details.m_albumCaption = std::move(album.Caption);
        if (album.Warning)
            details.m_warnings.push_back(std::move(*album.Warning));
    }
    // Then, in the order found again, what was read: kept in the cache, its warnings in order.
    details.m_read.reserve(readings.size()); // never moved once there: the views point into it
    details.m_views.reserve(readings.size());
    std::vector<std::string> warnings;
    std::string relativePath;
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PhotoReading* reading = k < work.size() && work[k].Found == i ? &readings[k++] : nullptr;
        const std::uint32_t entry = details.m_sources[i];
        if (entry != NotCached) {
            cache.keepFound(entry);
            if (cache.hasWarnings(entry))
                for (std::string& warning : cache.warnings(entry))
                    warnings.push_back(std::move(warning));
        } else if (reading && reading->Embedded) {
            relativePath.clear();
            search.appendRelativePath(i, relativePath);
            cache.keep(relativePath, *fileStamp(search, i), std::move(*reading->Embedded));
        }
        if (!reading)
            continue;
        const PhotoInfo& read = details.m_read.emplace_back(std::move(reading->Info));
        PhotoInfoView info { read.Caption.Title, read.Caption.Description, read.Taken, read.Details };
        if (entry != NotCached) {
            // Cached, and looked at again for its caption file only.
            const PhotoInfoView known = cache.info(entry);
            info.Taken = known.Taken;
            info.Details = known.Details;
            if (!reading->SidecarCaption) {
                info.Title = known.Title;
                info.Description = known.Description;
            }
        }
        if (reading->LinkedOutside)
            details.m_linkedOutside.push_back(i);
        details.m_sources[i] = ViewSource | static_cast<std::uint32_t>(details.m_views.size());
        details.m_views.push_back(info);
        for (std::string& warning : reading->Warnings)
            warnings.push_back(std::move(warning));
    }
    if (cached)
        if (std::string problem = cache.save(); !problem.empty())
            details.m_warnings.push_back(std::move(problem));
    details.m_warnings.insert(
        details.m_warnings.end(), std::make_move_iterator(warnings.begin()), std::make_move_iterator(warnings.end()));
    details.m_cache = std::move(cache);
    return details;
}

} // namespace lumigal
