// SPDX-License-Identifier: MIT
#include "gallery/GalleryWriter.h"

namespace lumigal {

// Turns the options into the texts the pages need (width, height, font sizes, link prefix) once,
// so that writing a cell does not format them again.
GalleryWriter::GalleryWriter(const GalleryOptions& options, std::int64_t totalImages)
    : PageChain(options)
    , m_totalImages(totalImages)
    , m_widthText(std::to_string(options.PixelWidth))
    , m_heightText(std::to_string(options.PixelHeight))
    , m_descriptionSize(htmlFontSize(options.Font.Size))
    , m_navigationSize(htmlFontSize(options.NavFont.Size))
    , m_urlPrefix(imageUrlPrefix(options))
{
}

} // namespace lumigal
