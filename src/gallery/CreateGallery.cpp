#include "gallery/CreateGallery.h"

#include "common/PathRules.h"
#include "gallery/PageWriters.h"

#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace lumigal {

namespace {

struct Extension {
    bool GalleryOptions::*Ticked;
    const char* Pattern;
};
// The gallery shows the extensions in this order.
constexpr Extension Extensions[] = {
    { &GalleryOptions::JPG, "*.jpg" },
    { &GalleryOptions::JPEG, "*.jpeg" },
    { &GalleryOptions::GIF, "*.gif" },
    { &GalleryOptions::PNG, "*.png" },
};

std::uint64_t pageCount(const GalleryRun& run, const GalleryOptions& options)
{
    if (!options.UseAmount)
        return 1;
    const auto total = static_cast<std::uint64_t>(run.TotalFound);
    const auto amount = static_cast<std::uint64_t>(options.Amount);
    return total == 0 ? 1 : (total + amount - 1) / amount;
}

// Refuses the run before anything is written when a page would replace one of the images
// (an output name such as "photo.jpg", or a page name that is a link to an image).
void checkNoImageIsOverwritten(const GalleryRun& run, const GalleryOptions& options, const FileSearch& found)
{
    const std::string laterPages = paths::isInsideDir(options.OutputFile, options.LastDir)
        ? relativeToImageDir(options.OutputFile, options.LastDir)
        : options.OutputFile;
    const std::uint64_t pages = pageCount(run, options);

    std::unordered_set<std::uint64_t> imageKeys;
    const auto key = [](std::uint64_t device, std::uint64_t inode) { return inode * 1000003u ^ device; };
    for (std::uint64_t k = 0; k < pages; ++k) {
        const std::string name = k == 0 ? options.OutputFile : pageFileName(laterPages, k);
        struct stat page { };
        if (stat(name.c_str(), &page) != 0)
            continue; // nothing there yet, so it is no image
        if (imageKeys.empty())
            for (const FoundFileInfo& info : found.foundFileInfos())
                imageKeys.insert(key(info.Device, info.Inode));
        const auto pageKey = key(static_cast<std::uint64_t>(page.st_dev), static_cast<std::uint64_t>(page.st_ino));
        if (!imageKeys.contains(pageKey))
            continue;
        for (std::size_t i = 0; i < found.foundFiles().size(); ++i) {
            const FoundFileInfo& info = found.foundFileInfos()[i];
            if (info.Device == static_cast<std::uint64_t>(page.st_dev)
                && info.Inode == static_cast<std::uint64_t>(page.st_ino))
                throw Error("The page \"" + name + "\" would overwrite the image \"" + found.foundFiles()[i]
                    + "\". Nothing was written; choose another output file name.");
        }
    }
}

} // namespace

GalleryOutcome createGallery(const GalleryOptions& options, GalleryRun& run, FileSearch& fileFind)
{
    fileFind.Recursive = options.IncludeSubDirs;

    run.PageFile.reset();
    run.ImagesWritten = 0;
    run.TotalFound = 0;
    run.PageIndex = 0;
    run.TableOpen = false;
    run.RowOpen = false;

    // A failure here shows up as the search's own error below.
    if (chdir(options.LastDir.c_str()) != 0) { }

    run.OutputName = options.OutputFile;
    run.WidthText = std::to_string(options.PixelWidth);
    run.HeightText = std::to_string(options.PixelHeight);
    run.DescriptionSize = htmlFontSize(options.Font.Size);
    run.NavigationSize = htmlFontSize(options.NavFont.Size);

    fileFind.setFilePattern(std::string());
    std::vector<std::size_t> patternOfExtension(std::size(Extensions), 0);
    std::size_t patterns = 0;
    for (std::size_t e = 0; e < std::size(Extensions); ++e) {
        if (!(options.*Extensions[e].Ticked))
            continue;
        fileFind.setFilePattern(fileFind.filePattern() + ";" + Extensions[e].Pattern);
        patternOfExtension[e] = patterns++;
    }

    // The image directory is one directory, also when its name holds ";".
    fileFind.setSingleStartDir(options.LastDir);
    fileFind.search();

    run.TotalFound = static_cast<std::int64_t>(fileFind.foundFiles().size());
    if (run.Callbacks.CountKnown)
        run.Callbacks.CountKnown(run.TotalFound);
    if (run.TotalFound == 0)
        return GalleryOutcome::NoImages;

    checkNoImageIsOverwritten(run, options, fileFind);

    try {
        writePageHeader(run, options);
        // One search found every extension; its results come grouped by pattern, so each group
        // is the slice its own search would have found.
        for (std::size_t e = 0; e < std::size(Extensions); ++e)
            if (options.*Extensions[e].Ticked)
                writeImageCells(run, options, fileFind, fileFind.patternSlice(patternOfExtension[e]));
        writePageFooter(run, options);
    } catch (...) {
        run.PageFile.reset(); // removes the unfinished page's temporary file
        run.TableOpen = false;
        run.RowOpen = false;
        throw;
    }
    return GalleryOutcome::PagesWritten;
}

GalleryOutcome createGallery(const GalleryOptions& options, GalleryRun& run)
{
    FileSearch fileFind;
    fileFind.setLangType(MessageLanguage::English);
    return createGallery(options, run, fileFind);
}

} // namespace lumigal
