// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/pages/PageChain.h"
#include "gallery/pages/modern/ModernCellText.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// The pages of single photos of a site: one per photo that has a picture, named after it
/// below "view/" (photoPagePath) so that a link to one photo can be shared, each with the
/// picture fitted to the window, its caption, its place ("3 / 40") and links to the previous
/// and next photo and back to its place on its album's page (and to its original when the site
/// publishes originals), and a few lines of script that add the arrow keys, Escape, Home, End
/// and swiping. Every move also works through the links alone.
///
/// The run hands it every step it hands the writer of the album's pages, so that it knows the
/// page and the place of each photo there; it keeps what each photo's page needs and writes them
/// all at finish, when every photo's neighbours are known.
class PhotoViewerPages final : public PageChain {
public:
    /// The pages of the photos of the chain setup names (a site's, or one album's); they go
    /// below the site folder.
    PhotoViewerPages(const RunPlan& plan, const PageChainSetup& setup);

    /// The album's next page begins: the photos from here on lie on it.
    void beginPage() override;
    void beginGroup() override { }
    /// Keeps what the page of the cell's photo needs, when it has a picture.
    void writeCell(const PageCell& cell) override;
    void endGroup() override { }
    void endPage() override { }
    /// Writes every photo's page, each in place whole or not at all, making the folders below
    /// the site folder as needed and never following a link there; the recorder of the setup,
    /// when given, is told each page's path (as photoPagePath gives it) before it is written.
    /// Throws IoError naming the page or folder, or what the recorder throws.
    void finish() override;
    /// The pages finish wrote, relative to the site folder.
    const std::vector<std::string>& pages() const override { return m_written; }

private:
    /// One photo as its page shows it; Alt and Caption are markup already.
    struct Photo {
        std::string RelativePath; ///< the image's path below the image directory
        std::uint64_t Number = 0; ///< its figure on the album page has the id "p" followed by it
        std::string Album; ///< the album page that holds it, relative to the site folder
        PictureSet<std::string> Pictures;
        std::string Alt;
        std::string Title; ///< the same as plain text, for the tags of link previews
        std::string Caption; ///< the inside of its figcaption; empty when it has none
        std::string Original; ///< its original file in the site, when the site publishes them
    };

    void writePage(std::size_t i, const FolderHandle& folder, const std::string& name) const;

    const std::string m_albumFolder; ///< the album's pages' folder, relative to the site folder
    std::string m_albumPage; ///< the album page begun last, relative to the site folder
    ModernCellText m_text;
    std::vector<Photo> m_photos;
    std::vector<std::string> m_written;
};

} // namespace lumigal
