// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/MetadataCache.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "gallery/photos/metadata/MetadataCacheFolder.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumigal {

namespace {

// A cache larger than this is not read: it would hold some millions of photos.
constexpr std::int64_t MaxCacheBytes = 256 * 1024 * 1024;

// One file per image directory, named by a hash of its path (FNV-1a); the path itself is in the
// file, so two directories of one hash never mix.
std::string cacheFileName(const std::string& imageDir)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : imageDir) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.cache", static_cast<unsigned long long>(hash));
    return name;
}

// The bytes of the cache file name in folder, or nothing when there is none that may be used:
// one that is a link, no regular file (opening never waits on a FIFO), not the user's own or too
// large.
std::optional<FileBytes> readCacheFile(const FolderHandle& folder, const std::string& name)
{
    const RegularFile file(folder, name, LinkRule::Never);
    if (!file.isOpen() || file.status().st_uid != ::geteuid() || file.size() > std::uint64_t { MaxCacheBytes })
        return std::nullopt;
    // Copied, never mapped: anyone may cut the file short in place while a run holds it, and a
    // mapped page past the new end would end the run. A file cut while it is read reads short,
    // and is no cache.
    return FileBytes::read(file.descriptor(), static_cast<std::size_t>(file.size()), FileBytes::Way::Copy);
}

} // namespace

std::string MetadataCache::folder()
{
    const std::string home = cacheHome();
    return home.empty() ? home : paths::joinPath(paths::joinPath(home, "lumigal"), "metadata");
}

MetadataCache MetadataCache::load(const std::string& imageDir)
{
    MetadataCache cache;
    cache.m_imageDir = imageDir;
    if (imageDir.empty())
        return cache;
    MetadataCacheFolder caches = openMetadataCacheFolder(false);
    if (!caches.Problem.empty())
        cache.m_problem = "The metadata cache was not used: " + caches.Problem;
    if (!caches.Folder)
        return cache;
    auto bytes = readCacheFile(caches.Folder, cacheFileName(imageDir));
    if (!bytes)
        return cache;
    std::optional<MetadataCacheFile> file = MetadataCacheFile::parse(std::move(*bytes), imageDir);
    if (!file)
        return cache;
    cache.m_file = std::move(*file);
    for (std::uint32_t f = 0; f < cache.m_file.folderCount(); ++f)
        cache.m_folders.emplace(cache.m_file.folderPath(f), f);
    return cache;
}

void MetadataCache::enterFolder(std::string_view folder)
{
    const auto found = m_folders.find(folder);
    m_inFolder = found != m_folders.end();
    if (m_inFolder)
        m_folder = found->second;
}

std::optional<std::uint32_t> MetadataCache::find(std::string_view name, const FileStamp& stamp)
{
    if (!m_inFolder)
        return std::nullopt;
    // A run finds its photos in the order the run before did, nearly always: the next entry is
    // looked at first, and only a photo out of that order looks its entry up by name.
    std::optional<std::uint32_t> entry;
    if (m_next < m_file.entryCount() && m_file.folderOf(m_next) == m_folder && m_file.name(m_next) == name)
        entry = m_next;
    else
        entry = findOutOfOrder(name);
    if (!entry)
        return std::nullopt;
    m_next = *entry + 1;
    return m_file.stamp(*entry) == stamp ? entry : std::nullopt;
}

std::optional<std::uint32_t> MetadataCache::findOutOfOrder(std::string_view name) const
{
    const auto key = [](std::uint32_t folder, std::string_view file) {
        std::string text(reinterpret_cast<const char*>(&folder), sizeof folder);
        return text.append(file);
    };
    if (m_byPath.empty()) {
        m_byPath.reserve(m_file.entryCount());
        for (std::uint32_t e = 0; e < m_file.entryCount(); ++e)
            m_byPath.emplace(key(m_file.folderOf(e), m_file.name(e)), e);
    }
    const auto found = m_byPath.find(key(m_folder, name));
    return found == m_byPath.end() ? std::nullopt : std::optional(found->second);
}

void MetadataCache::keepFound(std::uint32_t entry)
{
    if (!m_listed && m_inOrder && entry == m_keptInOrder && entry < m_file.entryCount()) {
        ++m_keptInOrder;
        return;
    }
    listKept();
    // A photo found twice (by two patterns) is kept once.
    if (entry >= m_keptLoaded.size() || m_keptLoaded[entry])
        return;
    m_inOrder = m_inOrder && entry == m_kept.size();
    m_keptLoaded[entry] = true;
    m_kept.push_back(Kept { false, entry });
}

void MetadataCache::keep(std::string_view relativePath, const FileStamp& stamp, CachedMetadata metadata)
{
    listKept();
    m_inOrder = false;
    m_kept.push_back(Kept { true, static_cast<std::uint32_t>(m_fresh.size()) });
    m_fresh.push_back(Fresh { std::string(relativePath), stamp, std::move(metadata) });
}

void MetadataCache::listKept()
{
    if (m_listed)
        return;
    m_listed = true;
    m_keptLoaded.assign(m_file.entryCount(), false);
    m_kept.reserve(m_keptInOrder);
    for (std::uint32_t entry = 0; entry < m_keptInOrder; ++entry) {
        m_keptLoaded[entry] = true;
        m_kept.push_back(Kept { false, entry });
    }
}

std::string MetadataCache::save() const
{
    // A photo that is gone, or no longer searched for, is dropped too.
    if (m_inOrder && (m_listed ? m_kept.size() : m_keptInOrder) == m_file.entryCount())
        return {};
    // A folder that may not be used was named when the cache was loaded; nothing is written.
    if (m_imageDir.empty() || !m_problem.empty() || cacheHome().empty())
        return {};
    MetadataCacheFile::Writer writer(m_imageDir);
    std::vector<std::string_view> warnings;
    std::vector<Kept> counted; // the entries kept in order, when they were only counted
    for (std::uint32_t entry = 0; !m_listed && entry < m_keptInOrder; ++entry)
        counted.push_back(Kept { false, entry });
    for (const Kept& kept : m_listed ? m_kept : counted) {
        warnings.clear();
        if (!kept.Fresh) {
            const std::vector<std::string> loaded = m_file.warnings(kept.Index);
            warnings.assign(loaded.begin(), loaded.end());
            writer.add(m_file.folderPath(m_file.folderOf(kept.Index)), m_file.name(kept.Index),
                m_file.stamp(kept.Index), m_file.values(kept.Index), warnings);
            continue;
        }
        const Fresh& fresh = m_fresh[kept.Index];
        const std::size_t slash = fresh.Path.rfind('/');
        const std::string_view path(fresh.Path);
        warnings.assign(fresh.Metadata.Warnings.begin(), fresh.Metadata.Warnings.end());
        writer.add(slash == std::string::npos ? std::string_view() : path.substr(0, slash),
            slash == std::string::npos ? path : path.substr(slash + 1), fresh.Stamp, fresh.Metadata.Values.views(),
            warnings);
    }
    const std::string bytes = writer.bytes();
    if (bytes.size() > static_cast<std::size_t>(MaxCacheBytes))
        return "The metadata cache was not kept: it would be too large";
    const MetadataCacheFolder caches = openMetadataCacheFolder(true);
    if (!caches.Folder)
        return "The metadata cache was not kept: " + caches.Problem;
    try {
        AtomicFileWriter::writeFile(
            caches.Folder, cacheFileName(m_imageDir), bytes, AtomicFileRules { .Private = true }, "write the cache");
    } catch (const Error& error) {
        return std::string("The metadata cache was not kept: ") + error.what();
    }
    return {};
}

} // namespace lumigal
