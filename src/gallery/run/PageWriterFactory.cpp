// SPDX-License-Identifier: MIT
#include "gallery/run/PageWriterFactory.h"

#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/pages/modern/ModernPageWriter.h"

namespace lumigal {

std::unique_ptr<PageWriter> makePageWriter(const GalleryOptions& options, std::int64_t totalImages)
{
    if (options.Style == ModernStyle)
        return std::make_unique<ModernPageWriter>(options, totalImages);
    return std::make_unique<ClassicPageWriter>(options, totalImages);
}

} // namespace lumigal
