// SPDX-License-Identifier: MIT
#include "gallery/site/SiteFolder.h"

#include "common/Error.h"
#include "common/PathRules.h"

namespace lumigal {

std::string siteFolder(const GalleryOptions& options)
{
    if (!isSite(options))
        return {};
    const std::string site = paths::makeAbsoluteNormal(options.Web.SiteFolder, options.LastDir);
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    if (paths::isOrHoldsDir(site, options.LastDir))
        throw Error("The site folder \"" + site
            + "\" is or holds the image directory, so the site could replace images. Nothing was written; choose "
              "a folder beside the images or inside them.");
    return site;
}

GalleryOptions siteRunOptions(const GalleryOptions& options, const std::string& site)
{
    GalleryOptions run = options;
    run.Style = ModernStyle;
    run.OutputFile = paths::joinPath(site, SiteIndexName);
    run.Thumbnails.Create = true;
    run.Thumbnails.Folder = SiteThumbnailFolder;
    // A pattern lies among the images, which the site never links.
    run.BackgroundPattern.clear();
    // Pages link nothing outside the site; the originals stay where they are.
    run.UsePreview = false;
    // Thumbnails of every shape sit in the middle of their columns, leaving no ragged gaps.
    run.Center = true;
    return run;
}

} // namespace lumigal
