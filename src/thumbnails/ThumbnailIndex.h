// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppendJournal.h"
#include "thumbnails/ThumbnailMaker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumigal {

class FolderHandle;

/// What a thumbnail folder knows about its thumbnails: which files in it this program made,
/// and for each the settings it was made with and its size, so that an unchanged one is neither
/// made nor decoded again. It is kept in one hidden file of the folder, apart from the
/// thumbnails, which stay free of metadata. The file holds a record per thumbnail, each ended
/// by a NUL, as a name may hold any other byte (a line break too); the files of the earlier
/// format, a line per thumbnail, are read as well.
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
    /// as empty. Each field of each record is checked: a record whose path is unsound (absolute,
    /// with "..", "." or an empty component) is dropped; a record whose other fields are unsound
    /// still marks its thumbnail as made here, without an entry, so that it is made again. Of
    /// two records of one path the later counts (see ThumbnailJournal).
    /// Throws IoError naming the file when it is not a regular file (a link, a FIFO, a device,
    /// a folder), is larger than MaxFileSize or cannot be read.
    static ThumbnailIndex load(const FolderHandle& folder);

    /// True for a sound relative thumbnail path, the only kind an index holds.
    static bool isSoundPath(std::string_view relativePath);
    /// True for the shape of ThumbnailSpec::key().
    static bool isSoundSpecKey(std::string_view key);

    /// How many thumbnails it lists.
    std::size_t size() const { return m_entries.size(); }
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

    /// True when the file it was loaded from is in the current format, which records may be
    /// added to (not for a missing file or one of the earlier format).
    bool fileIsCurrent() const { return m_fileIsCurrent; }

    /// Writes the index into folder, atomically, in the current format. Throws IoError.
    void save(const FolderHandle& folder) const;

    /// Removes from folder the file of every thumbnail for which keep is false, when it is a
    /// regular file reached without following a link (anything else there stays), forgets
    /// those thumbnails and removes the folders below folder that this leaves empty. Returns
    /// how many were forgotten.
    std::size_t removeOthers(
        const FolderHandle& folder, const std::function<bool(const std::string& relativePath)>& keep);

    /// Removes the temporary files of the thumbnails listed and of the index itself that a
    /// process killed while writing them left in folder (see temporaryNames::removeLeftovers).
    void removeLeftovers(const FolderHandle& folder) const;

    /// The record the index file holds for relativePath: with entry, or, without one, as made
    /// here with its details unknown.
    static std::string record(const std::string& relativePath, const Entry* entry);

private:
    std::unordered_map<std::string, std::optional<Entry>> m_entries;
    bool m_changed = false;
    bool m_fileIsCurrent = false;
};

/// Lists the thumbnails of a folder in its index file as they are made, so that a run that ends
/// at any moment (killed, out of disk space) leaves every thumbnail it put in place listed for
/// the next run, which never finds them in its way: each record is added at the end of the index
/// file, and ThumbnailIndex::load folds them in. Safe from any thread.
class ThumbnailJournal {
public:
    /// A journal of the index file of folder, whose contents index holds (both must outlive it).
    /// The file is opened with the first record, first writing index there when the file is
    /// missing or of the earlier format, so that a batch that makes nothing writes nothing.
    ThumbnailJournal(const FolderHandle& folder, const ThumbnailIndex& index);

    /// Lists the thumbnail at relativePath as made here, its details unknown: called before
    /// its file is written, so that no file the run puts in place is ever unlisted. Throws
    /// IoError; then the thumbnail must not be written.
    void noteMaking(const std::string& relativePath);
    /// Lists the thumbnail at relativePath with its entry, once its file is in place. Throws IoError.
    void noteMade(const std::string& relativePath, const ThumbnailIndex::Entry& entry);

private:
    void append(const std::string& record);

    const FolderHandle& m_folder;
    const ThumbnailIndex& m_index;
    std::mutex m_opening;
    std::unique_ptr<AppendJournal> m_file;
};

} // namespace lumigal
