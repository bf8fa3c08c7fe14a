// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernCellText.h"

#include "common/PathRules.h"
#include "gallery/pages/modern/ReadableSize.h"
#include "html/WebText.h"

#include <algorithm>
#include <utility>

namespace lumigal {

void appendCaptionHtml(std::string& html, std::string_view text)
{
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        web::appendText(html, text.substr(0, end));
        html += "<br>";
        text.remove_prefix(end + 1);
    }
    web::appendText(html, text);
}

ModernCellText::ModernCellText(const GalleryOptions& settings, std::string imagePrefix)
    : m_settings(settings)
    , m_imagePrefix(std::move(imagePrefix))
    , m_cellFolderUrl(m_imagePrefix)
{
}

void ModernCellText::take(const PageCell& cell)
{
    m_name = paths::fileName(cell.RelativePath);
    escapePath(cell.RelativePath);
    // Without captions the alt text is the file's name, which escapePath escaped already.
    if (m_settings.Web.Captions) {
        setAltText(cell);
        m_alt.clear();
        web::appendText(m_alt, m_plainAlt);
    }
    m_caption.clear();
    appendCaption(cell);
}

std::string_view ModernCellText::alt() const
{
    return m_settings.Web.Captions ? std::string_view(m_alt)
                                   : std::string_view(m_pathText).substr(m_cellFolderTextSize);
}

std::string_view ModernCellText::plainAlt() const
{
    return m_settings.Web.Captions ? std::string_view(m_plainAlt) : m_name;
}

void ModernCellText::escapePath(std::string_view path)
{
    // The images of a folder come one after another, so its part of their paths is escaped once;
    // both escapings treat "/" as it is, so the parts can be escaped apart.
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    const std::string_view folder = path.substr(0, nameStart);
    if (folder != m_cellFolder) {
        m_cellFolder.assign(folder);
        m_cellFolderUrl.assign(m_imagePrefix);
        web::appendUrl(m_cellFolderUrl, folder);
        m_cellFolderText.clear();
        web::appendText(m_cellFolderText, folder);
    }
    const std::string_view name = path.substr(nameStart);
    m_imageUrl.assign(m_cellFolderUrl);
    m_pathText.assign(m_cellFolderText);
    m_cellFolderTextSize = m_pathText.size();
    // Most names need no escaping at all: one look tells for both.
    if (web::isPlainUrl(name)) {
        m_imageUrl.append(name);
        m_pathText.append(name);
    } else {
        web::appendUrl(m_imageUrl, name);
        web::appendText(m_pathText, name);
    }
}

void ModernCellText::setAltText(const PageCell& cell)
{
    if (cell.Info && !cell.Info->Title.empty()) {
        m_plainAlt.assign(cell.Info->Title);
    } else if (cell.Info && !cell.Info->Description.empty()) {
        m_plainAlt.assign(cell.Info->Description);
        std::replace(m_plainAlt.begin(), m_plainAlt.end(), '\n', ' ');
    } else {
        // The name without its extension reads as words; ".jpg" says nothing to a listener.
        const std::size_t dot = m_name.rfind('.');
        m_plainAlt.assign(dot == std::string_view::npos || dot == 0 ? m_name : m_name.substr(0, dot));
    }
}

void ModernCellText::appendCaption(const PageCell& cell)
{
    std::string& caption = m_caption;
    const auto startPart = [&caption](std::string_view open) {
        if (!caption.empty())
            caption += ' ';
        caption += open;
    };
    const bool captions = m_settings.Web.Captions;
    const PhotoInfoView* words = captions && cell.Info && cell.Info->hasCaption() ? cell.Info : nullptr;
    if (words && !words->Title.empty()) {
        startPart("<span class=\"title\">");
        appendCaptionHtml(caption, words->Title);
        caption += "</span>";
    }
    if (words && !words->Description.empty()) {
        startPart("<span class=\"description\">");
        appendCaptionHtml(caption, words->Description);
        caption += "</span>";
    }
    if (!words && !m_settings.HideImageName) {
        startPart("<span class=\"name\">");
        caption += m_pathText;
        caption += "</span>";
    }
    if (!m_settings.HideImageSize) {
        startPart("<span class=\"size\">");
        appendReadableSize(caption, cell.Size);
        caption += "</span>";
    }
    // The details make a line of their own under the caption.
    if (m_settings.Web.ShowExif && cell.Info && !cell.Info->Details.empty()) {
        if (!caption.empty())
            caption += "<br>";
        caption += "<span class=\"exif\">";
        web::appendText(caption, cell.Info->Details);
        caption += "</span>";
    }
}

} // namespace lumigal
