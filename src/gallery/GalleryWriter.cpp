// SPDX-License-Identifier: MIT
#include "gallery/GalleryWriter.h"

namespace lumigal {

GalleryWriter::GalleryWriter(const GalleryOptions& options, std::int64_t totalImages)
    : m_options(options)
    , m_names(options.OutputFile, options.LastDir)
    , m_totalImages(totalImages)
    , m_widthText(std::to_string(options.PixelWidth))
    , m_heightText(std::to_string(options.PixelHeight))
    , m_descriptionSize(htmlFontSize(options.Font.Size))
    , m_navigationSize(htmlFontSize(options.NavFont.Size))
    , m_urlPrefix(imageUrlPrefix(options))
{
}

bool GalleryWriter::pageIsFull() const
{
    return static_cast<std::uint64_t>(m_imagesWritten)
        >= static_cast<std::uint64_t>(m_options.Amount) * (m_pageIndex + 1);
}

} // namespace lumigal
