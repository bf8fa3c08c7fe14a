// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/plan/PictureSizes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// A link from an album page to an album: its name and its first page, relative to the site
/// folder and not yet escaped.
struct AlbumLink {
    std::string Name;
    std::string Page;
};

/// The pictures of an album's card: those of one of its photos that a card shows, each
/// relative to the site folder and not yet escaped; the smallest is the thumbnail.
using AlbumCover = PictureSet<std::string>;

/// An album as the first page of the album above it shows it.
struct AlbumCard {
    AlbumLink Link;
    std::optional<AlbumCover> Cover; ///< none when no photo of it has a thumbnail
    std::uint64_t PhotoCount = 0; ///< its photos and those of the albums below it
};

/// Where the pages of one album of a site lie and what leads from them to the other albums.
struct AlbumPlace {
    std::string Name; ///< the album's own name, which its pages' heading and title show
    /// The folder of its pages relative to the site folder, ending in "/"; empty for the top album.
    std::string PageFolder;
    /// The albums above it that its trail shows, the top album first: all of them, or, deeper
    /// down, the top album and the nearest ones.
    std::vector<AlbumLink> Trail;
    /// The albums between the first of Trail and the second that the trail leaves out.
    std::size_t TrailLeftOut = 0;
    std::vector<AlbumCard> Cards; ///< its albums, shown before its photos on its first page
    /// When open, the folder of its pages, made already; else its pages make it.
    FolderHandle Folder = {};
};

} // namespace lumigal
