// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"
#include "thumbnails/ThumbnailMaker.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace lumigal {

/// The sizes of picture a run may make of each photo, in the order of the table below.
enum class PictureSize : std::uint8_t {
    Thumbnail,
    DenseThumbnail, ///< the thumbnail at twice its size, for screens of high density
    Medium, ///< a smaller web-sized copy, for phones
    Web, ///< the web-sized copy a site shows instead of the photo
};

inline constexpr std::size_t PictureSizeCount = 4;

/// What the box of a size is taken from.
enum class BoxFrom : std::uint8_t {
    Thumbnail, ///< the page's width or height when it sets one, else "[Thumbnails]" Size
    Edge, ///< a fixed longest edge
    WebSize, ///< "[Thumbnails]" LargeSize on the longer edge
};

/// How large the pictures of a size are: the box From gives (Edge for a fixed one), times Scale.
struct SizeRule {
    BoxFrom From = BoxFrom::Thumbnail;
    std::int32_t Scale = 1;
    std::int32_t Edge = 0;
};

/// What a run must be to make a size; a run that makes no thumbnails makes no size at all.
enum PictureNeed : std::uint8_t {
    NeedsSite = 1, ///< only a site makes it
    NeedsHighDensity = 2, ///< "[Web]" HighDensity
    NeedsWebSize = 4, ///< "[Thumbnails]" LargeSize above 0
    /// A box smaller than LargeSize: a copy no smaller than the web-sized one would add nothing.
    NeedsSmallerThanWeb = 8,
};

/// Where the pages show a size. Each use offers the browser its sizes that a photo has, in the
/// order of the table, as one srcset.
enum PictureUse : std::uint8_t {
    /// A photo's cell in the grid of a modern page: the smallest is its picture (the classic
    /// page shows that alone).
    UsedInGrid = 1,
    UsedOnAlbumCard = 2, ///< the cover of an album's card: the smallest is its picture
    /// The page of a single photo: the largest is its picture, and what a cell links to when a
    /// site has no such pages.
    UsedOnPhotoPage = 4,
};

/// One size of picture: the folder of its pictures below a site folder, how large they are,
/// which runs make them and which pages show them.
struct PictureSizeRow {
    PictureSize Size;
    /// Below the site folder. Outside a site only thumbnails are made, in "[Thumbnails]" Folder.
    std::string_view Folder;
    SizeRule Rule;
    std::uint8_t Needs; ///< PictureNeed flags
    std::uint8_t Uses; ///< PictureUse flags
};

/// Every size, smallest box first within each use. A new size is a row here and its place
/// among the uses; the run makes it, the cells carry it and the srcsets offer it.
inline constexpr std::array<PictureSizeRow, PictureSizeCount> PictureSizes { {
    { PictureSize::Thumbnail, "thumbs", { BoxFrom::Thumbnail, 1 }, 0, UsedInGrid | UsedOnAlbumCard },
    { PictureSize::DenseThumbnail, "thumbs2x", { BoxFrom::Thumbnail, 2 }, NeedsSite | NeedsHighDensity,
        UsedInGrid | UsedOnAlbumCard },
    { PictureSize::Medium, "medium", { BoxFrom::Edge, 1, 800 },
        NeedsSite | NeedsHighDensity | NeedsWebSize | NeedsSmallerThanWeb, UsedOnPhotoPage },
    { PictureSize::Web, "large", { BoxFrom::WebSize }, NeedsSite | NeedsWebSize, UsedOnPhotoPage },
} };

/// The row of size.
constexpr const PictureSizeRow& pictureSizeRow(PictureSize size)
{
    return PictureSizes[static_cast<std::size_t>(size)];
}

/// True when a run with settings (a site's when site) makes row's size, thumbnails being made.
bool runMakes(const PictureSizeRow& row, const GalleryOptions& settings, bool site);

/// The box and quality of row's pictures under settings.
ThumbnailSpec pictureBox(const PictureSizeRow& row, const GalleryOptions& settings);

/// A picture of a photo as a page names it: where it lies, relative to the site folder or the
/// pages' folder and not yet escaped, and its size.
template <typename Text> struct PictureOf {
    Text Source;
    ThumbnailSize Size;
};

/// The pictures of one photo, a place per size; a size not made of it is empty.
template <typename Text> class PictureSet {
public:
    PictureSet() = default;
    /// A set holding copies of other's pictures (owned texts from views, say).
    template <typename Other> explicit PictureSet(const PictureSet<Other>& other)
    {
        for (const PictureSizeRow& row : PictureSizes)
            if (const PictureOf<Other>* picture = other.find(row.Size))
                set(row.Size, PictureOf<Text> { Text(picture->Source), picture->Size });
    }

    const PictureOf<Text>* find(PictureSize size) const
    {
        const std::optional<PictureOf<Text>>& picture = m_pictures[static_cast<std::size_t>(size)];
        return picture ? &*picture : nullptr;
    }
    void set(PictureSize size, PictureOf<Text> picture)
    {
        m_pictures[static_cast<std::size_t>(size)] = std::move(picture);
    }

    /// The first (smallest) picture that use shows, or none.
    const PictureOf<Text>* first(PictureUse use) const
    {
        for (const PictureSizeRow& row : PictureSizes)
            if ((row.Uses & use) != 0 && find(row.Size))
                return find(row.Size);
        return nullptr;
    }
    /// The last (largest) picture that use shows, or none.
    const PictureOf<Text>* last(PictureUse use) const
    {
        const PictureOf<Text>* found = nullptr;
        for (const PictureSizeRow& row : PictureSizes)
            if ((row.Uses & use) != 0 && find(row.Size))
                found = find(row.Size);
        return found;
    }

private:
    std::array<std::optional<PictureOf<Text>>, PictureSizeCount> m_pictures;
};

} // namespace lumigal
