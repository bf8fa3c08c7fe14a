// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/AlbumPlace.h"
#include "gallery/pages/modern/ModernPageWriter.h"

#include <string>
#include <string_view>

namespace lumigal {

/// Writes the pages of one album of a site: the modern grid of its photos in the album's folder
/// below the site folder, headed by a trail of links back to the top album (on every album but
/// the top one), with the album's own albums as cards before its photos on its first page.
class AlbumPageWriter final : public ModernPageWriter {
public:
    /// setup names the album (PageChainSetup::Album); its pages' folder is made when the album
    /// does not hold it open already.
    AlbumPageWriter(const RunPlan& plan, PageChainSetup setup);

private:
    void writeBeforeCells() override;
    bool hasTrail() const override { return !m_place.Trail.empty(); }
    void writeTrail() override;
    /// The link from the album's pages to the page of an album (relative to the site folder).
    std::string albumHref(std::string_view page) const;

    AlbumPlace m_place;
};

} // namespace lumigal
