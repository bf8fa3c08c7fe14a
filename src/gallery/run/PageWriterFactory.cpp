// SPDX-License-Identifier: MIT
#include "gallery/run/PageWriterFactory.h"

#include "gallery/pages/classic/ClassicPageWriter.h"
#include "gallery/pages/modern/AlbumPageWriter.h"
#include "gallery/pages/modern/ModernPageWriter.h"
#include "gallery/pages/modern/PhotoViewerPages.h"

#include <utility>

namespace lumigal {

PageWriters makePageWriters(const RunPlan& plan, PageChainSetup setup)
{
    PageWriters writers;
    if (plan.Style != ModernStyle) {
        writers.push_back(std::make_unique<ClassicPageWriter>(plan, setup));
        return writers;
    }
    // The photos' pages take what they need of the album before its writer takes the album.
    std::unique_ptr<PageWriter> photoPages
        = plan.Viewer ? std::make_unique<PhotoViewerPages>(plan, setup) : std::unique_ptr<PageWriter>();
    if (setup.Album)
        writers.push_back(std::make_unique<AlbumPageWriter>(plan, std::move(setup)));
    else
        writers.push_back(std::make_unique<ModernPageWriter>(plan, setup));
    if (photoPages)
        writers.push_back(std::move(photoPages));
    return writers;
}

} // namespace lumigal
