// SPDX-License-Identifier: MIT
#include "gallery/run/CellMaker.h"

#include "common/PathRules.h"
#include "gallery/site/SiteFolder.h"

namespace lumigal {

CellMaker::CellMaker(
    const GalleryOptions& options, const FileSearch& search, const PhotoDetails& details, const RunPictures& pictures)
    : m_options(options)
    , m_search(search)
    , m_details(details)
    , m_pictures(pictures)
{
}

PageCell CellMaker::cellOf(const ShownPhoto& photo)
{
    const std::size_t i = photo.Found;
    m_relativePath.clear();
    m_search.appendRelativePath(i, m_relativePath);
    m_info = m_details.find(i);
    PageCell cell { m_relativePath, m_search.foundInfo(i).Size, {}, m_info ? &*m_info : nullptr };
    const auto made = [i](const RunThumbnails& set) { return !set.Sizes.empty() && set.Sizes[i]; };
    // Every size of picture of a photo lies at one path below its folder.
    if (made(m_pictures.Thumbnails) || made(m_pictures.Large) || made(m_pictures.DenseThumbnails)
        || made(m_pictures.Medium))
        m_picturePath = picturePath(m_pictures.Renames, i, m_relativePath, *photo.Format);
    if (made(m_pictures.Thumbnails)) {
        m_thumbSource = thumbnailSource(m_options, m_picturePath);
        cell.Thumbnail = CellThumbnail { m_thumbSource, *m_pictures.Thumbnails.Sizes[i] };
    }
    if (made(m_pictures.Large)) {
        m_largeSource = pictureSource(SiteLargeFolder, m_picturePath);
        cell.Large = m_largeSource;
        cell.LargeSize = *m_pictures.Large.Sizes[i];
    }
    if (made(m_pictures.DenseThumbnails)) {
        m_denseSource = pictureSource(SiteDenseThumbnailFolder, m_picturePath);
        cell.DenseThumbnail = CellThumbnail { m_denseSource, *m_pictures.DenseThumbnails.Sizes[i] };
    }
    if (made(m_pictures.Medium)) {
        m_mediumSource = pictureSource(SiteMediumFolder, m_picturePath);
        cell.Medium = CellThumbnail { m_mediumSource, *m_pictures.Medium.Sizes[i] };
    }
    if (!m_pictures.Originals.Published.empty() && m_pictures.Originals.Published[i]) {
        m_originalSource = paths::joinPath(SiteOriginalsFolder, m_relativePath);
        cell.Original = m_originalSource;
    }
    return cell;
}

} // namespace lumigal
