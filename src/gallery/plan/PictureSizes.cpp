// SPDX-License-Identifier: MIT
#include "gallery/plan/PictureSizes.h"

namespace lumigal {

namespace {

// True when every row stands at the place of its size, where pictureSizeRow looks for it.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < PictureSizes.size(); ++i)
        if (static_cast<std::size_t>(PictureSizes[i].Size) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "a row of PictureSizes out of the order of PictureSize");

// The longer edge of a box.
std::int32_t longestEdge(const ThumbnailSpec& box)
{
    return box.MaxWidth > box.MaxHeight ? box.MaxWidth : box.MaxHeight;
}

} // namespace

bool runMakes(const PictureSizeRow& row, const GalleryOptions& settings, bool site)
{
    if ((row.Needs & NeedsSite) != 0 && !site)
        return false;
    if ((row.Needs & NeedsHighDensity) != 0 && !settings.Web.HighDensity)
        return false;
    if ((row.Needs & NeedsWebSize) != 0 && settings.Thumbnails.LargeSize <= 0)
        return false;
    return (row.Needs & NeedsSmallerThanWeb) == 0
        || longestEdge(pictureBox(row, settings)) < settings.Thumbnails.LargeSize;
}

ThumbnailSpec pictureBox(const PictureSizeRow& row, const GalleryOptions& settings)
{
    ThumbnailSpec box;
    box.Quality = settings.Thumbnails.Quality;
    box.MaxPixels = settings.Thumbnails.MaxPixels;
    const std::int32_t scale = row.Rule.Scale;
    switch (row.Rule.From) {
    case BoxFrom::Thumbnail:
        // A page that sizes its pictures sizes its thumbnails: only the side it sets is bounded.
        if (settings.UseWidth || settings.UseHeight) {
            box.MaxWidth = settings.UseWidth ? settings.PixelWidth * scale : 0;
            box.MaxHeight = settings.UseHeight ? settings.PixelHeight * scale : 0;
        } else {
            box.MaxWidth = box.MaxHeight = settings.Thumbnails.Size * scale;
        }
        break;
    case BoxFrom::Edge:
        box.MaxWidth = box.MaxHeight = row.Rule.Edge * scale;
        break;
    case BoxFrom::WebSize:
        box.MaxWidth = box.MaxHeight = settings.Thumbnails.LargeSize * scale;
        break;
    }
    return box;
}

} // namespace lumigal
