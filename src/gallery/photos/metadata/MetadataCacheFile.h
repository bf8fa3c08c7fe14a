// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileBytes.h"
#include "metadata/MetadataFieldTable.h"
#include "metadata/MetadataValues.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

/// The bytes of a metadata cache file, read in place: a header, fixed-size entries and one area
/// of texts that the entries point into, each text kept once however many photos share it. An
/// entry holds the values of the keys of the table of fields as the metadata module gave them,
/// so that what follows from them is read anew by each run. A run that finds every photo
/// unchanged reads the file in one go and builds nothing per photo.
class MetadataCacheFile {
public:
    /// No entries.
    MetadataCacheFile() = default;

    /// Takes bytes (a whole file) when they are a sound cache of imageDir: of this kind, of the
    /// table of fields of tableVersion, whole, undamaged, every entry's texts inside the file.
    /// Nothing otherwise.
    static std::optional<MetadataCacheFile> parse(
        FileBytes bytes, std::string_view imageDir, std::uint64_t tableVersion = MetadataTableVersion);

    std::uint32_t entryCount() const { return m_entryCount; }
    std::uint32_t folderCount() const { return m_folderCount; }
    /// Folder i's path below the image directory, "" for the directory itself.
    std::string_view folderPath(std::uint32_t folder) const;

    /// The folder (index) and name of entry's photo, and the stamp of its file when read.
    std::uint32_t folderOf(std::uint32_t entry) const;
    std::string_view name(std::uint32_t entry) const;
    FileStamp stamp(std::uint32_t entry) const;
    /// The values entry's photo gave; views into this file's bytes.
    MetadataValueViews values(std::uint32_t entry) const;
    /// The problems met reading entry's photo, and their number.
    std::vector<std::string> warnings(std::uint32_t entry) const;
    std::uint32_t warningCount(std::uint32_t entry) const;

    /// Makes the bytes of a cache file, entry by entry.
    class Writer {
    public:
        explicit Writer(std::string_view imageDir, std::uint64_t tableVersion = MetadataTableVersion);
        /// Adds the photo named name in folder (below the image directory, "" for itself).
        void add(std::string_view folder, std::string_view name, const FileStamp& stamp,
            const MetadataValueViews& values, const std::vector<std::string_view>& warnings);
        /// The whole file.
        std::string bytes() const;

    private:
        struct Text {
            std::uint32_t Offset = 0;
            std::uint32_t Size = 0;
        };
        Text text(std::string_view text);

        std::string m_imageDir;
        std::uint64_t m_tableVersion;
        std::string m_texts;
        std::unordered_map<std::string, Text> m_textAt;
        std::unordered_map<std::string, std::uint32_t> m_folderAt;
        std::vector<Text> m_folders;
        std::vector<Text> m_warnings;
        std::string m_entries;
        std::uint32_t m_entryCount = 0;
    };

private:
    std::string_view textAt(std::size_t recordOffset) const;

    std::optional<FileBytes> m_bytes; ///< never moves while the file is kept
    const char* m_folders = nullptr;
    const char* m_entries = nullptr;
    const char* m_warnings = nullptr;
    const char* m_texts = nullptr;
    std::uint32_t m_folderCount = 0;
    std::uint32_t m_entryCount = 0;
};

} // namespace lumigal
