// SPDX-License-Identifier: MIT
#include "gallery/plan/RunPlan.h"

#include "common/Error.h"
#include "common/PathRules.h"
#include "common/WorkerThreads.h"

#include <sys/stat.h>

namespace lumigal {

namespace {

// The site folder, absolute and lexically normal, or an empty text for no site.
std::string checkedSiteFolder(const GalleryOptions& settings)
{
    if (settings.Web.SiteFolder.empty())
        return {};
    std::string site = paths::makeAbsoluteNormal(settings.Web.SiteFolder, settings.LastDir);
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    if (paths::isOrHoldsDir(site, settings.LastDir))
        throw Error("The site folder \"" + site
            + "\" is or holds the image directory, so the site could replace images. Nothing was written; choose "
              "a folder beside the images or inside them.");
    return site;
}

// The thumbnail folder named name (relative to the pages' folder), absolute.
std::string checkedThumbnailFolder(const std::string& name, const std::string& pageFolder, const std::string& imageDir)
{
    if (name.empty() || paths::isAbsolute(name))
        throw Error("The thumbnail folder \"" + name
            + "\" must be a folder name relative to the folder of the page. Nothing was written.");
    std::string folder = paths::makeAbsoluteNormal(name, pageFolder);
    // Links are resolved too: a folder that leads back to the images by a link is refused alike.
    if (paths::isOrHoldsDir(folder, imageDir))
        throw Error("The thumbnail folder \"" + folder
            + "\" is or holds the image directory, so thumbnails could replace images. Nothing was "
              "written; choose another thumbnail folder.");
    // Thumbnails are never written through a link: one could lead them onto the images. The
    // pages' folder itself ("."), though, is where the user's own path leads.
    struct stat own { };
    if (folder != pageFolder && ::lstat(folder.c_str(), &own) == 0 && !S_ISDIR(own.st_mode))
        throw Error("The thumbnail folder \"" + folder + "\" "
            + (S_ISLNK(own.st_mode) ? "is a symbolic link, which thumbnails are never written through"
                                    : "is not a folder but a file")
            + ". Nothing was written; choose another thumbnail folder.");
    return folder;
}

// Every size of picture the run makes, the thumbnails first; none without thumbnails.
std::vector<PlannedPictures> plannedPictures(const RunPlan& plan)
{
    const GalleryOptions& settings = plan.Settings;
    std::vector<PlannedPictures> pictures;
    if (!plan.site() && !settings.Thumbnails.Create)
        return pictures;
    for (const PictureSizeRow& row : PictureSizes) {
        if (!runMakes(row, settings, plan.site()))
            continue;
        // Outside a site, the thumbnails go where the settings say, the only size made there.
        if (row.Size == PictureSize::Thumbnail) {
            const std::string name = plan.site() ? std::string(row.Folder) : settings.Thumbnails.Folder;
            pictures.push_back(PlannedPictures { row.Size,
                checkedThumbnailFolder(name, plan.PageFolder, settings.LastDir), name, pictureBox(row, settings) });
        } else {
            pictures.push_back(PlannedPictures { row.Size, paths::joinPath(plan.SiteFolder, row.Folder),
                std::string(row.Folder), pictureBox(row, settings) });
        }
    }
    return pictures;
}

} // namespace

const PlannedPictures* RunPlan::pictures(PictureSize size) const
{
    for (const PlannedPictures& planned : Pictures)
        if (planned.Size == size)
            return &planned;
    return nullptr;
}

std::uint64_t RunPlan::pageCount(std::int64_t photos) const
{
    if (!Settings.UseAmount || photos <= 0)
        return 1;
    const auto total = static_cast<std::uint64_t>(photos);
    const auto amount = static_cast<std::uint64_t>(Settings.Amount);
    return (total + amount - 1) / amount;
}

RunPlan makeRunPlan(const GalleryOptions& settings, bool cancellable)
{
    RunPlan plan;
    plan.Settings = settings;
    plan.SiteFolder = checkedSiteFolder(settings);
    const bool site = plan.site();
    plan.Style = site ? ModernStyle : settings.Style;
    plan.OutputFile = site ? paths::joinPath(plan.SiteFolder, SiteIndexName) : settings.OutputFile;
    plan.PageDir = std::string(paths::parentDir(plan.OutputFile));
    plan.PageFolder = std::string(paths::parentDir(paths::makeAbsoluteNormal(plan.OutputFile, settings.LastDir)));
    // A pattern lies among the images, which a site never links; nor are the images themselves.
    plan.BackgroundPattern = site ? std::string() : settings.BackgroundPattern;
    plan.LinkImages = !site && settings.UsePreview;
    // Thumbnails of every shape sit in the middle of their columns, leaving no ragged gaps.
    plan.Center = site || settings.Center;
    plan.Pictures = plannedPictures(plan);
    plan.Albums = site && settings.Web.Albums;
    plan.Viewer = site && settings.Web.Viewer;
    plan.Originals = site && settings.Web.Originals;
    plan.Order = photoOrderRules(settings);
    // Only the modern pages have a place for a photo's own words and details.
    const bool modern = plan.Style == ModernStyle;
    plan.Details = DetailsWanted { .Captions = modern && settings.Web.Captions,
        .Exif = modern && settings.Web.ShowExif,
        .Dates = settings.Web.Sort != SortByName };
    plan.TwoThreads = !cancellable && !site && usableCores() > 1;
    return plan;
}

} // namespace lumigal
