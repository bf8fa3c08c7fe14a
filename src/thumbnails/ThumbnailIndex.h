// SPDX-License-Identifier: MIT
#pragma once

#include "thumbnails/ThumbnailMaker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumigal {

class FolderHandle;

/// What a thumbnail folder knows about its thumbnails: which files in it this program made,
/// and for each the settings it was made with and its size, so that an unchanged one is neither
/// made nor decoded again. It is kept in one hidden file of the folder, apart from the
/// thumbnails, which stay free of metadata.
class ThumbnailIndex {
public:
    struct Entry {
        std::string SpecKey; ///< ThumbnailSpec::key() of the settings it was made with
        ThumbnailSize Size;
    };

    /// The index file's name inside the thumbnail folder.
    static constexpr std::string_view FileName = ".lumigal-thumbnails";
    /// The largest index read: far above what a million thumbnails take, far below what a
    /// run can hold.
    static constexpr std::uint64_t MaxFileSize = 256ULL * 1024 * 1024;
    /// The largest width or height an entry may give.
    static constexpr std::int32_t MaxEdge = 65535;

    /// Reads the index of folder, never through a link and never waiting: a missing index reads
    /// as empty. Each field of each line is checked: a line whose path is unsound (absolute,
    /// with "..", "." or an empty component) is dropped; a line whose other fields are unsound
    /// still marks its thumbnail as made here, without an entry, so that it is made again.
    /// Throws IoError naming the file when it is not a regular file (a link, a FIFO, a device,
    /// a folder), is larger than MaxFileSize or cannot be read.
    static ThumbnailIndex load(const FolderHandle& folder);

    /// True for a sound relative thumbnail path, the only kind an index holds.
    static bool isSoundPath(std::string_view relativePath);
    /// True for the shape of ThumbnailSpec::key().
    static bool isSoundSpecKey(std::string_view key);

    /// True when the thumbnail at relativePath is one this program made (with an entry or not).
    bool lists(const std::string& relativePath) const;
    /// The entry of a thumbnail path relative to the folder, or null.
    const Entry* find(const std::string& relativePath) const;
    /// Records a thumbnail just made; an unsound path or key is not recorded.
    void set(const std::string& relativePath, Entry entry);
    /// Forgets every thumbnail for which keep is false; returns how many.
    std::size_t keepOnly(const std::function<bool(const std::string& relativePath)>& keep);

    /// True when the index differs from the file it was loaded from (an unsound line dropped
    /// or rewritten, an entry set or forgotten).
    bool changed() const { return m_changed; }

    /// Writes the index into folder, atomically. Throws IoError.
    void save(const FolderHandle& folder) const;

private:
    std::unordered_map<std::string, std::optional<Entry>> m_entries;
    bool m_changed = false;
};

} // namespace lumigal
