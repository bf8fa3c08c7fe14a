// SPDX-License-Identifier: MIT
#include "gallery/run/PageWriterFactory.h"

#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/pages/modern/ModernPageWriter.h"

namespace lumigal {

std::unique_ptr<PageWriter> makePageWriter(const RunPlan& plan, const std::string& firstPage, std::int64_t totalImages)
{
    if (plan.Style == ModernStyle)
        return std::make_unique<ModernPageWriter>(plan, firstPage, totalImages);
    return std::make_unique<ClassicPageWriter>(plan, firstPage, totalImages);
}

} // namespace lumigal
