// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/FoundFormats.h"
#include "search/FileSearch.h"
#include "settings/GalleryOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// One photo as the pages show it: found file Found of the run's search, of format Format.
struct ShownPhoto {
    std::size_t Found;
    const ImageFormat* Format;
    bool operator==(const ShownPhoto&) const = default;
};

/// The photos the writers show together, between beginGroup and endGroup.
using PhotoGroup = std::vector<ShownPhoto>;

/// What a photo is sorted by.
struct PhotoSortKey {
    std::string Name; ///< its path below the image directory
    std::optional<std::int64_t> Taken; ///< when it was taken, in seconds since the epoch
    std::int64_t FileTime = 0; ///< its file's modification time, in seconds since the epoch
};

/// True when a comes before b in natural order: runs of digits compare by their value ("img2"
/// before "img10"), other characters with ASCII letters folded to one case; a path's folder
/// comes first, so a folder's own photos stay before those of its subfolders. Ties fall back to
/// the raw bytes, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

/// naturalLess for two names of files in one folder (no "/" in either, nor a NUL byte): below
/// 0 when a comes first, 0 for the same name, above 0 otherwise. Compares in place, making no
/// key.
int naturalNameOrder(std::string_view a, std::string_view b);

/// A key for natural order: for two paths with different keys, the smaller key's path comes
/// first in naturalLess; equal keys leave the order to the raw bytes. Sorting many paths makes
/// each key once.
std::string naturalSortKey(std::string_view path);

/// The positions of keys in the order sort (a WebOptions::Sort value) asks for: by name in
/// natural order, or by date taken (a photo without one by its file time) oldest or newest
/// first, equal times by name.
std::vector<std::size_t> sortedPhotos(std::span<const PhotoSortKey> keys, std::int32_t sort);

/// How a run orders what it found.
struct PhotoOrderRules {
    std::int32_t Sort = SortByName; ///< a WebOptions::Sort value
    /// One sequence over every format instead of one group per format. A chosen sort (by date)
    /// always makes one sequence; with SortByName this asks for natural order by name.
    bool OneSequence = false;
};

/// The rules options give: the sort chosen, and one sequence whenever it is not by name, so
/// that a run without a sort keeps its groups and their listing order.
PhotoOrderRules photoOrderRules(const GalleryOptions& options);

/// When found file i was taken, when that is known; called only for a date sort.
using TakenTime = std::function<std::optional<std::int64_t>(std::size_t found)>;

/// With one sequence: true when the photos of formats, one format after another as the search
/// found them, already stand in the order of rules (taken as for photoGroups), so that a run can
/// show them as they are, without a list of them. One look per photo.
bool inChosenOrder(const FileSearch& search, const std::vector<FoundFormat>& formats, const PhotoOrderRules& rules,
    const TakenTime& taken = {});

/// The groups a run shows, in order. Without one sequence: one group per format, in the order
/// of formats, each in the search's listing order (empty groups included). Otherwise one group
/// of every photo in the order of rules.Sort; a date sort takes each file's time from the search,
/// which must have kept them (FileSearch::setWantTimes).
std::vector<PhotoGroup> photoGroups(const FileSearch& search, const std::vector<FoundFormat>& formats,
    const PhotoOrderRules& rules, const TakenTime& taken = {});

} // namespace lumigal
