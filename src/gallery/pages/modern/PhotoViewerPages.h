// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/pages/PageOutput.h"
#include "settings/GalleryOptions.h"
#include "thumbnails/ThumbnailMaker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// The smaller copy a photo page offers beside its picture, for the browser to choose by the
/// screen; none when Smaller is empty.
struct ViewerChoice {
    std::string Smaller; ///< relative to the site folder, not yet escaped
    std::int32_t SmallerWidth = 0;
    std::int32_t PictureWidth = 0; ///< the width of ViewerPhoto::Picture
};

/// One photo of a site's viewer, as its album page shows it. Paths are relative to the site
/// folder and not yet escaped; Alt and Caption are markup already.
struct ViewerPhoto {
    std::string RelativePath; ///< the image's path below the image directory
    std::string Picture; ///< what the viewer shows: the web-sized copy, else the thumbnail
    ThumbnailSize Size; ///< the picture's proportions, for the page not to move while it loads
    std::string Alt;
    std::string Title; ///< the same as plain text, for the tags of link previews
    std::string Caption; ///< the inside of its figcaption; empty when it has none
    std::string Album; ///< the album page that holds it
    std::uint64_t Number = 0; ///< its figure on the album page has the id "p" followed by it
    std::string Original = {}; ///< its original file in the site, when the site publishes them
    ViewerChoice Choice = {};
};

/// The pages of single photos of a site: one per photo, named after it below "view/" so that a
/// link to one photo can be shared, each with the picture fitted to the window, its caption,
/// its place ("3 / 40") and links to the previous and next photo and back to its album (and to
/// its original when the site publishes originals), and a
/// few lines of script that add the arrow keys, Escape, Home, End and swiping. Every move also
/// works through the links alone.
class PhotoViewerPages {
public:
    /// The pages go below siteFolder; options give the words of the links.
    PhotoViewerPages(const GalleryOptions& options, std::string siteFolder);

    /// The page of photo number (counted from 1 over the run) relative to the site folder, not
    /// yet escaped: "view/" and its path with ".html" added, or "photo-NUMBER.html" in its
    /// folder when that name would be too long for a file system.
    static std::string pagePath(std::string_view relativePath, std::uint64_t number);

    /// The page of each photo added, as pagePath gives it.
    std::vector<std::string> pagePaths() const;

    /// Adds the next photo in the order of the album pages.
    void add(ViewerPhoto photo);
    /// Writes every page, each in place whole or not at all, making the folders below the site
    /// folder as needed and never following a link there; record, when given, is told each
    /// page's path (as pagePath gives it) before it is written. Throws IoError naming the page or
    /// folder, or what record throws.
    void writeAll(const PageRecorder& record = {}) const;

private:
    void writePage(std::size_t i, const FolderHandle& folder, const std::string& name) const;

    const GalleryOptions& m_options;
    const std::string m_siteFolder;
    std::vector<ViewerPhoto> m_photos;
};

} // namespace lumigal
