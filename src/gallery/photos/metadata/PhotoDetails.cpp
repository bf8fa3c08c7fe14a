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
    MetadataValues Values; ///< with Metadata: what its metadata said
    std::vector<std::string> Warnings;
    /// With Metadata: why its metadata could not be read, when it could not.
    std::vector<std::string> Unread;
    std::optional<PhotoCaption> Sidecar; ///< with Sidecar: its caption file's caption, when there is one
    bool LinkedOutside = false; ///< its metadata was not read: it links outside the image folder
};

// The warning of a problem of photo's metadata.
std::string problemWarning(const std::string& photo, const std::string& problem)
{
    return "the metadata of the image \"" + photo + "\": " + problem + "; it was left out";
}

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
    const PhotoWork& work, const std::function<const MetadataModule&()>& module)
{
    PhotoReading reading;
    if (work.Metadata) {
        // Read through one descriptor opened below the image folder: a link that leads out of it,
        // then or by the time it is read, is never followed.
        const RegularFile file(images, relativePath, LinkRule::Inside);
        reading.LinkedOutside = file.linked();
        try {
            if (!reading.LinkedOutside)
                reading.Values = module().read(photo, file);
        } catch (const MetadataError& error) {
            reading.Unread.push_back(error.what());
        }
        reading.Warnings = reading.Unread;
        // What holds problems is read again by every run; the warnings are those of the values.
        for (const std::string& problem : checkMetadata(reading.Values.views(), false).Problems)
            reading.Warnings.push_back(problemWarning(photo, problem));
    }
    if (work.Sidecar) {
        SidecarCaption sidecar = readSidecarCaption(images, relativePath, photo);
        if (sidecar.Warning)
            reading.Warnings.push_back(std::move(*sidecar.Warning));
        // The caption file is the photographer's last word: it replaces what is embedded.
        reading.Sidecar = std::move(sidecar.Caption);
    }
    return reading;
}

// Reads what each of work asks, on a few threads. Throws the first failure met.
std::vector<PhotoReading> readPhotos(
    const FolderHandle& images, const FileSearch& search, const std::vector<PhotoWork>& work)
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
                readings[k] = readPhoto(images, photo, std::string_view(photo).substr(below), work[k], module);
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

MetadataValueViews PhotoDetails::valuesOf(std::uint32_t source, const ReadPhoto*& read) const
{
    read = source & ReadSource ? &m_read[source & ~ReadSource] : nullptr;
    if (!read)
        return m_cache.values(source);
    return read->Entry != NotCached ? m_cache.values(read->Entry) : read->Values.views();
}

std::optional<PhotoInfoView> PhotoDetails::find(std::size_t found, std::string& detailsLine) const
{
    if (found >= m_sources.size())
        return std::nullopt;
    const ReadPhoto* read = nullptr;
    const MetadataValueViews values = valuesOf(m_sources[found], read);
    PhotoInfoView info;
    if (m_captions && read && read->Caption) {
        info.Title = read->Caption->Title;
        info.Description = read->Caption->Description;
    } else if (m_captions) {
        const MetadataCaption caption = metadataCaption(values);
        info.Title = caption.Title;
        info.Description = caption.Description;
    }
    detailsLine.clear();
    if (m_detailsShown) {
        appendMetadataDetails(detailsLine, values);
        info.Details = detailsLine;
    }
    return info;
}

std::optional<std::int64_t> PhotoDetails::taken(std::size_t found) const
{
    if (found < m_taken.size())
        return m_taken[found] == UnknownTime ? std::nullopt : std::optional(m_taken[found]);
    if (found >= m_sources.size())
        return std::nullopt;
    const ReadPhoto* read = nullptr;
    return metadataTaken(valuesOf(m_sources[found], read));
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
    const std::size_t count = search.foundCount();
    details.m_sources.assign(count, NotCached);
    details.m_captions = captions;
    details.m_detailsShown = wanted.Exif;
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
    std::vector<PhotoReading> readings = readPhotos(images, search, work);

    if (captions) {
        SidecarCaption album = readFolderCaption(images, "");
        details.m_albumCaption = std::move(album.Caption);
        if (album.Warning)
            details.m_warnings.push_back(std::move(*album.Warning));
    }
    // Then, in the order found again, what was read: kept in the cache, its warnings in order.
    // What a cached photo's values hold is read anew, with its problems.
    details.m_read.reserve(readings.size());
    // Ordered by date, the photos are asked when each was taken: that is read here, once.
    const bool byDate = wanted.Dates;
    if (byDate)
        details.m_taken.assign(count, UnknownTime);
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
            MetadataCheck check = checkMetadata(cache.values(entry), byDate);
            for (const std::string& problem : check.Problems)
                warnings.push_back(problemWarning(search.foundFile(i), problem));
            if (byDate)
                details.m_taken[i] = check.Taken.value_or(UnknownTime);
        } else if (keep && reading && !reading->LinkedOutside) {
            // What was not read is looked at again next time.
            relativePath.clear();
            search.appendRelativePath(i, relativePath);
            cache.keep(relativePath, *fileStamp(search, i), CachedMetadata { reading->Values, reading->Unread });
        }
        if (!reading)
            continue;
        if (byDate && entry == NotCached)
            details.m_taken[i] = metadataTaken(reading->Values.views()).value_or(UnknownTime);
        if (reading->LinkedOutside)
            details.m_linkedOutside.push_back(i);
        details.m_sources[i] = ReadSource | static_cast<std::uint32_t>(details.m_read.size());
        details.m_read.push_back(ReadPhoto { std::move(reading->Values), entry, std::move(reading->Sidecar) });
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
