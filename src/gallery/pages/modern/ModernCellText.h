// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageWriter.h"
#include "settings/GalleryOptions.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lumigal {

/// A caption's text appended to html with its line breaks kept as breaks; never markup of its own.
void appendCaptionHtml(std::string& html, std::string_view text);

/// The words a modern page gives a cell: its image's path as a link and as text, its alt text
/// and its caption, the same on every kind of modern page. One object per writer: it keeps the
/// escaping of the last image's folder, which the next images of the folder share.
class ModernCellText {
public:
    /// imagePrefix: the image directory as a link from the pages' folder.
    ModernCellText(const GalleryOptions& settings, std::string imagePrefix);

    /// Works out the words of cell; they stay valid until the next call, and the views while
    /// the cell's do.
    void take(const PageCell& cell);

    /// The link to the image, from the pages' folder.
    const std::string& imageUrl() const { return m_imageUrl; }
    /// The alt text, escaped: with captions its title, else its description, else its name
    /// without the extension; without captions the file's name.
    std::string_view alt() const;
    /// The same as plain text.
    std::string_view plainAlt() const;
    /// The markup inside its figcaption; empty when it has none.
    const std::string& caption() const { return m_caption; }

private:
    void escapePath(std::string_view path);
    void setAltText(const PageCell& cell);
    void appendCaption(const PageCell& cell);

    const GalleryOptions& m_settings;
    const std::string m_imagePrefix;
    std::string_view m_name; ///< the image's file name
    // Reused from cell to cell so that a large gallery does not allocate per image.
    std::string m_cellFolder; ///< the folder part of the last image's path, with its "/"
    std::string m_cellFolderUrl; ///< m_imagePrefix and that folder as a link
    std::string m_cellFolderText; ///< the folder as text
    std::string m_imageUrl;
    std::string m_pathText; ///< the image's path as text
    std::size_t m_cellFolderTextSize = 0; ///< where its name begins in m_pathText
    std::string m_plainAlt; ///< with captions: the alt text, not yet escaped
    std::string m_alt; ///< the same escaped
    std::string m_caption;
};

} // namespace lumigal
