// SPDX-License-Identifier: MIT
#include "gallery/run/CellMaker.h"

#include "common/PathRules.h"
#include "gallery/site/SiteFolder.h"

namespace lumigal {

// Gathers what a page shows of one photo, using its index in the search to look up path, size,
// details and pictures. coverOf builds on cellOf, so a call of either overwrites the texts that an
// earlier cell views.
CellMaker::CellMaker(
    const RunPlan& plan, const FileSearch& search, const PhotoDetails& details, const RunPictures& pictures)
    : m_plan(plan)
    , m_search(search)
    , m_details(details)
    , m_pictures(pictures)
{
}

PageCell CellMaker::cellOf(const ShownPhoto& photo)
{
    const std::size_t i = photo.Found;
    // The path is appended, so without this the last photo's path would stay in front.
    m_relativePath.clear();
    m_search.appendRelativePath(i, m_relativePath);
    m_info = m_details.find(i, m_detailsLine);
    PageCell cell { m_relativePath, m_search.foundInfo(i).Size, {}, m_info ? &*m_info : nullptr };
    // Every size of picture of a photo lies at one path below its folder.
    bool pathKnown = false;
    for (const PlannedPictures& planned : m_plan.Pictures) {
        const auto size = static_cast<std::size_t>(planned.Size);
        const RunThumbnails& made = m_pictures.Sets[size];
        // An empty list must be caught before it is indexed; a photo lacking this size may still
        // have others.
        if (made.Sizes.empty() || !made.Sizes[i])
            continue;
        if (!pathKnown)
            m_picturePath = picturePath(m_pictures.Renames, i, m_relativePath, *photo.Format);
        pathKnown = true;
        // Each size has its own text, since the cell still views the earlier ones.
        m_sources[size] = pictureSource(planned.Source, m_picturePath);
        cell.Pictures.set(planned.Size, CellPicture { m_sources[size], *made.Sizes[i] });
    }
    if (!m_pictures.Originals.Published.empty() && m_pictures.Originals.Published[i]) {
        m_originalSource = paths::joinPath(SiteOriginalsFolder, m_relativePath);
        cell.Original = m_originalSource;
    }
    return cell;
}

std::optional<AlbumCover> CellMaker::coverOf(const ShownPhoto& photo)
{
    const PageCell cell = cellOf(photo);
    if (!cell.Pictures.first(UsedOnAlbumCard))
        return std::nullopt;
    AlbumCover cover;
    // Copies the texts, so the cover outlasts the next cellOf.
    for (const PictureSizeRow& row : PictureSizes)
        if (const CellPicture* picture = (row.Uses & UsedOnAlbumCard) != 0 ? cell.Pictures.find(row.Size) : nullptr)
            cover.set(row.Size, PictureOf<std::string> { std::string(picture->Source), picture->Size });
    return cover;
}

} // namespace lumigal
