// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/metadata/MetadataCacheFile.h"
#include "metadata/MetadataValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumigal {

/// What a photo's embedded metadata gave: the values of the table's keys as the metadata module
/// read them, or why it could not read them.
struct CachedMetadata {
    MetadataValues Values;
    std::vector<std::string> Warnings;
    bool operator==(const CachedMetadata&) const = default;
};

/// What earlier runs read from the photos of one image directory, so that a run reads only the
/// photos that are new or changed. It lives in the user's cache folder
/// ($XDG_CACHE_HOME/lumigal/metadata, else ~/.cache/lumigal/metadata), private to the user (the
/// folders 0700, the files 0600), one file per image directory; never beside the photos or in
/// what a run publishes.
///
/// A run asks for its photos folder by folder (enterFolder, then find for each photo), and
/// keeps each photo it found once (keepFound or keep) in the order it found them; the next run
/// finding them in that order pays one comparison of names a photo.
class MetadataCache {
public:
    /// The cache of imageDir (an absolute path), empty when there is none yet or its file cannot
    /// be used (damaged, of an earlier kind, too large, of another directory, not the user's
    /// own). Never throws. A cache folder that may not be used (openMetadataCacheFolder) gives
    /// an empty cache that is never saved, and problem() says why.
    static MetadataCache load(const std::string& imageDir);

    /// Why the cache folder was not used, as a warning; empty when it was (or is not there yet).
    const std::string& problem() const { return m_problem; }

    /// The folder, below the image directory ("" for itself, no "/" at its end), of the photos
    /// that find is asked for next.
    void enterFolder(std::string_view folder);
    /// The entry of the photo named name in the folder entered last when its file had this
    /// stamp; nothing when it was not read, or read in another version.
    std::optional<std::uint32_t> find(std::string_view name, const FileStamp& stamp);
    /// The values entry holds; the views stay valid as long as the cache.
    MetadataValueViews values(std::uint32_t entry) const { return m_file.values(entry); }
    /// Why the photo of entry could not be read.
    std::vector<std::string> warnings(std::uint32_t entry) const { return m_file.warnings(entry); }
    bool hasWarnings(std::uint32_t entry) const { return m_file.warningCount(entry) > 0; }

    /// Keeps entry as it is: the photo was found unchanged.
    void keepFound(std::uint32_t entry);
    /// Keeps what was read of a photo in this run.
    void keep(std::string_view relativePath, const FileStamp& stamp, CachedMetadata metadata);

    /// Writes the cache when it differs from what was loaded (photos gone, new, changed or found
    /// in another order), whole or not at all. Returns the problem met as a warning; empty when
    /// it was written or had no need to be. A cache that cannot be written costs the next run
    /// time, never a photo's caption.
    std::string save() const;

    /// The folder the caches are kept in; empty when the user has no home to keep one in.
    static std::string folder();

private:
    struct Fresh {
        std::string Path;
        FileStamp Stamp;
        CachedMetadata Metadata;
    };
    /// An entry kept: loaded entry Index, or Fresh entry Index.
    struct Kept {
        bool Fresh = false;
        std::uint32_t Index = 0;
    };

    std::optional<std::uint32_t> findOutOfOrder(std::string_view name) const;
    /// Lists the entries kept so far, once: until then they are only counted.
    void listKept();

    std::string m_imageDir;
    std::string m_problem;
    MetadataCacheFile m_file;
    std::unordered_map<std::string_view, std::uint32_t> m_folders; ///< by path: index in the file
    std::uint32_t m_folder = 0; ///< the folder entered last, when m_inFolder
    bool m_inFolder = false;
    std::uint32_t m_next = 0; ///< the entry the next photo is most likely
    /// By folder and name, for photos found in another order; made when first needed.
    mutable std::unordered_map<std::string, std::uint32_t> m_byPath;
    std::vector<Fresh> m_fresh;
    /// While the photos come in the order of the file, as nearly always, the entries kept are
    /// only counted (the first m_keptInOrder); past the first that does not, they are listed.
    std::uint32_t m_keptInOrder = 0;
    bool m_listed = false;
    std::vector<Kept> m_kept; ///< when m_listed
    std::vector<bool> m_keptLoaded; ///< per loaded entry, when m_listed
    bool m_inOrder = true; ///< every entry kept was the loaded one after the last kept
};

} // namespace lumigal
