// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoInfo.h"
#include "gallery/photos/metadata/MetadataCache.h"
#include "metadata/MetadataValues.h"
#include "search/FileSearch.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// What a run shows or sorts by of what the photos say about themselves.
struct DetailsWanted {
    bool Captions = false; ///< each photo's title and description
    bool Exif = false; ///< the date taken, camera and exposure under each photo
    bool Dates = false; ///< when each was taken, for an order by date
    /// True when any of it is wanted, so that the photos are read at all.
    bool any() const { return Captions || Exif || Dates; }
};

/// What a run knows about each photo it found beyond its file: its caption (from the caption
/// file beside it, else its embedded metadata), when it was taken, and its camera and exposure.
/// Read only when a run shows or sorts by any of it, so that other runs read nothing but the
/// folders and never load the metadata module.
class PhotoDetails {
public:
    /// Nothing known: what a run that needs none of it uses.
    PhotoDetails() = default;

    /// Starts loading the cache of what earlier runs read of the photos below imageDir on a
    /// thread of its own, to be handed to read(): it is then read while the folders are walked.
    /// Nothing (no thread) when nothing is wanted or imageDir has no cache. Never throws.
    static std::future<MetadataCache> loadCacheEarly(const DetailsWanted& wanted, const std::string& imageDir);

    /// Reads what is wanted of every photo search found below imageDir, on a few threads. Never
    /// throws for what a photo or its caption file holds: a problem becomes a warning naming the
    /// photo. Throws Error when the metadata module cannot be loaded. What is read is cached by
    /// the times the search kept (FileSearch::setWantTimes); without them every photo is read.
    /// The cache is the one loadCacheEarly gave, when it gave one; else it is loaded here.
    static PhotoDetails read(const DetailsWanted& wanted, const std::string& imageDir, const FileSearch& search,
        std::future<MetadataCache> early = {});

    /// What is known of found file i, or nothing when nothing was read. Its line of details, only
    /// when the pages show one (Web.ShowExif on modern pages), is written into detailsLine (which
    /// its Details then views) as this run writes it; its other views stay valid as long as this.
    std::optional<PhotoInfoView> find(std::size_t found, std::string& detailsLine) const;

    /// When found file i was taken, in this run's time zone, when that is known.
    std::optional<std::int64_t> taken(std::size_t found) const;

    /// With captions: the description of the image directory's album, from its index.txt.
    const std::optional<PhotoCaption>& albumCaption() const { return m_albumCaption; }

    /// The problems met, each naming its photo, in the order of the search.
    const std::vector<std::string>& warnings() const { return m_warnings; }

    /// The photos (found files) whose metadata was never read since they link outside the image
    /// folder, in the order of the search. Every photo is read below the image folder, as
    /// RegularFile's folder form reads it, through a link only while it stays inside.
    const std::vector<std::size_t>& linkedOutside() const { return m_linkedOutside; }

private:
    /// Marks a source that is a place in m_read rather than an entry of the cache.
    static constexpr std::uint32_t ReadSource = 0x80000000u;
    /// No entry of the cache.
    static constexpr std::uint32_t NotCached = UINT32_MAX;

    /// What this run read of a photo.
    struct ReadPhoto {
        MetadataValues Values; ///< what its metadata said, when it was read
        std::uint32_t Entry = NotCached; ///< else its entry in the cache: only its caption file was read
        std::optional<PhotoCaption> Caption; ///< what its caption file said
    };

    /// The values of the metadata of the photo of source, and what this run read of it.
    MetadataValueViews valuesOf(std::uint32_t source, const ReadPhoto*& read) const;

    MetadataCache m_cache; ///< holds the values of the photos unchanged since the run before
    std::vector<ReadPhoto> m_read; ///< of new or changed photos, and those with a caption file
    /// Per found photo, where what is known of it lies: its cache entry, or ReadSource plus its
    /// place in m_read. Four bytes a photo, where a view would take sixty-four.
    std::vector<std::uint32_t> m_sources;
    /// Ordered by date: when each found photo was taken, or UnknownTime.
    std::vector<std::int64_t> m_taken;
    static constexpr std::int64_t UnknownTime = INT64_MIN;
    bool m_captions = false; ///< titles and descriptions are shown, not only dates and details
    bool m_detailsShown = false; ///< the pages show the line of details
    std::vector<std::string> m_warnings;
    std::vector<std::size_t> m_linkedOutside;
    std::optional<PhotoCaption> m_albumCaption;
};

} // namespace lumigal
