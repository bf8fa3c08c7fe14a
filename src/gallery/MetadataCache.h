// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/PhotoInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumigal {

/// What identifies one version of a photo's file: while these stay, so does what it holds.
struct FileStamp {
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; ///< modification time, in nanoseconds since the epoch
    std::uint64_t Inode = 0;
    bool operator==(const FileStamp&) const = default;
};

/// What a photo's embedded metadata gave: its details and the problems met reading them.
struct CachedMetadata {
    PhotoInfo Info;
    std::vector<std::string> Warnings;
    bool operator==(const CachedMetadata&) const = default;
};

/// What earlier runs read from the photos of one image directory, so that a run reads only the
/// photos that are new or changed. It lives in the user's cache folder
/// ($XDG_CACHE_HOME/lumigal/metadata, else ~/.cache/lumigal/metadata), private to the user, one
/// file per image directory; never beside the photos or in what a run publishes.
class MetadataCache {
public:
    /// The cache of imageDir (an absolute path), empty when there is none yet or its file cannot
    /// be used (damaged, too large, of another directory, not the user's own). Never throws.
    static MetadataCache load(const std::string& imageDir);

    /// What was read of the photo at relativePath (below the image directory) when its file had
    /// this stamp; nullptr when it was not read, or read in another version.
    const CachedMetadata* find(const std::string& relativePath, const FileStamp& stamp) const;

    /// Keeps what was read of a photo in this run; every photo the run found is given once, by
    /// find's hit or by a fresh read, and only those stay.
    void keep(std::string relativePath, const FileStamp& stamp, CachedMetadata metadata);
    /// Keeps what find gave for the photo at relativePath, as it is: no copy.
    void keepFound(const std::string& relativePath);

    /// Writes the cache when it differs from what was loaded, whole or not at all. Returns the
    /// problem met as a warning; empty when it was written or had no need to be. A cache that
    /// cannot be written costs the next run time, never a photo's caption.
    std::string save() const;

    /// The folder the caches are kept in; empty when the user has no home to keep one in.
    static std::string folder();

private:
    struct Entry {
        FileStamp Stamp;
        CachedMetadata Metadata;
        bool Kept = false; ///< a loaded entry that this run keeps as it is
    };

    std::string m_imageDir;
    std::unordered_map<std::string, Entry> m_loaded;
    std::unordered_map<std::string, Entry> m_kept; ///< what is new or changed
    std::size_t m_keptLoaded = 0;
    bool m_changed = false;
};

} // namespace lumigal
