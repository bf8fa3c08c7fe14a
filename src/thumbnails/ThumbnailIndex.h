// SPDX-License-Identifier: MIT
#pragma once

#include "thumbnails/ThumbnailMaker.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace lumigal {

/// What a thumbnail folder knows about its thumbnails: for each, the settings it was made
/// with and its size, so that an unchanged one is neither made nor decoded again. It is kept
/// in one hidden file of the folder, apart from the thumbnails, which stay free of metadata.
class ThumbnailIndex {
public:
    struct Entry {
        std::string SpecKey; ///< ThumbnailSpec::key() of the settings it was made with
        ThumbnailSize Size;
    };

    /// The index file's name inside the thumbnail folder.
    static constexpr std::string_view FileName = ".lumigal-thumbnails";

    /// Reads the index of folder. A missing, unreadable or damaged index reads as empty or
    /// in part: the thumbnails it no longer describes are simply made again.
    static ThumbnailIndex load(const std::string& folder);

    /// The entry of a thumbnail path relative to the folder, or null.
    const Entry* find(const std::string& relativePath) const;
    void set(const std::string& relativePath, Entry entry);
    void erase(const std::string& relativePath);

    /// Writes the index into folder, atomically. Throws IoError.
    void save(const std::string& folder) const;

private:
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace lumigal
