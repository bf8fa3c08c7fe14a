// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoOrder.h"
#include "search/FileSearch.h"
#include "thumbnails/ThumbnailMaker.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// The folder below a site folder that holds the pages of every album but the top one, mirroring
/// the image folders.
inline constexpr const char* SiteAlbumsFolder = "albums";

/// One album of a site: a folder of the image directory that holds photos, or albums that do.
struct SiteAlbum {
    std::string Folder; ///< below the image directory; empty for the image directory itself
    std::size_t Parent = 0; ///< its album's place in the list; the top album is its own parent
    std::vector<ShownPhoto> Photos; ///< its own photos, in the order of the pages
    std::vector<std::size_t> Albums; ///< the places of its albums in the list, in the order shown
    std::uint64_t PhotoCount = 0; ///< its photos and those of every album below it
};

/// The albums of a run, the top album first and every album before those below it: the folder
/// of each photo of groups and every folder between it and the image directory. The photos keep
/// the order of groups; an album's albums are ordered like photos: by name in natural order,
/// or, when sort is by date, by the place of their first photo.
std::vector<SiteAlbum> siteAlbums(const FileSearch& search, const std::vector<PhotoGroup>& groups, std::int32_t sort);

/// The folder of an album's pages relative to the site folder, ending in "/": "albums/" and its
/// folder, or nothing for the top album.
std::string albumPageFolder(const SiteAlbum& album);

/// The cover of each album of albums (as siteAlbums gives them): the first photo in it, else in
/// the albums below it in their order, that has a thumbnail; nothing when none has.
std::vector<std::optional<ShownPhoto>> albumCovers(
    const std::vector<SiteAlbum>& albums, const std::function<bool(const ShownPhoto& photo)>& hasThumbnail);

} // namespace lumigal
