// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/pages/PageOutput.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// One photo of a site's viewer, as its album page shows it. Paths are relative to the site
/// folder and not yet escaped; Alt and Caption are markup already.
struct ViewerPhoto {
    std::string RelativePath; ///< the image's path below the image directory
    /// Its pictures: the page shows the largest of the photo page's, else the thumbnail, in the
    /// thumbnail's proportions (the page does not move while it loads), and offers the others.
    PictureSet<std::string> Pictures;
    std::string Alt;
    std::string Title; ///< the same as plain text, for the tags of link previews
    std::string Caption; ///< the inside of its figcaption; empty when it has none
    std::string Album; ///< the album page that holds it
    std::uint64_t Number = 0; ///< its figure on the album page has the id "p" followed by it
    std::string Original = {}; ///< its original file in the site, when the site publishes them
};

/// The pages of single photos of a site: one per photo, named after it below "view/"
/// (photoPagePath) so that a link to one photo can be shared, each with the picture fitted to the window, its caption,
/// its place ("3 / 40") and links to the previous and next photo and back to its album (and to
/// its original when the site publishes originals), and a
/// few lines of script that add the arrow keys, Escape, Home, End and swiping. Every move also
/// works through the links alone.
class PhotoViewerPages {
public:
    /// The pages go below the site folder of plan; its settings give the words of the links.
    explicit PhotoViewerPages(const RunPlan& plan);

    /// The page of each photo added, as photoPagePath gives it.
    std::vector<std::string> pagePaths() const;

    /// Adds the next photo in the order of the album pages.
    void add(ViewerPhoto photo);
    /// Writes every page, each in place whole or not at all, making the folders below the site
    /// folder as needed and never following a link there; record, when given, is told each
    /// page's path (as photoPagePath gives it) before it is written. Throws IoError naming the page or
    /// folder, or what record throws.
    void writeAll(const PageRecorder& record = {}) const;

private:
    void writePage(std::size_t i, const FolderHandle& folder, const std::string& name) const;

    const RunPlan& m_plan;
    std::vector<ViewerPhoto> m_photos;
};

} // namespace lumigal
