#include "gallery/CreateGallery.h"

#include "common/PathRules.h"
#include "gallery/GalleryThumbnails.h"
#include "gallery/GalleryWriter.h"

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

std::uint64_t pageCount(std::int64_t totalFound, const GalleryOptions& options)
{
    if (!options.UseAmount)
        return 1;
    const auto total = static_cast<std::uint64_t>(totalFound);
    const auto amount = static_cast<std::uint64_t>(options.Amount);
    return total == 0 ? 1 : (total + amount - 1) / amount;
}

// Refuses the run before anything is written when a page would replace one of the images
// (an output name such as "photo.jpg", or a page name that is a link to an image).
void checkNoImageIsOverwritten(const PageNames& names, const GalleryOptions& options, const FileSearch& found)
{
    const auto total = static_cast<std::int64_t>(found.foundFiles().size());
    const std::uint64_t pages = pageCount(total, options);

    std::unordered_set<std::uint64_t> imageKeys;
    const auto key = [](std::uint64_t device, std::uint64_t inode) { return inode * 1000003u ^ device; };
    for (std::uint64_t k = 0; k < pages; ++k) {
        const std::string name = names.file(k);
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

GalleryResult createGallery(const GalleryOptions& options, const GalleryCallbacks& callbacks, FileSearch& fileFind)
{
    fileFind.Recursive = options.IncludeSubDirs;

    // A failure here shows up as the search's own error below.
    if (chdir(options.LastDir.c_str()) != 0) { }

    fileFind.setFilePattern(std::string());
    std::vector<std::size_t> patternOfExtension(std::size(Extensions), 0);
    std::size_t patterns = 0;
    for (std::size_t e = 0; e < std::size(Extensions); ++e) {
        if (!(options.*Extensions[e].Ticked))
            continue;
        fileFind.setFilePattern(fileFind.filePattern() + ";" + Extensions[e].Pattern);
        patternOfExtension[e] = patterns++;
    }

    // Thumbnails never become images of the next run.
    const bool thumbnails = options.Thumbnails.Create;
    const std::string thumbFolder = thumbnails ? thumbnailFolder(options) : std::string();
    fileFind.setSkippedDirectories(thumbnails ? std::vector<std::string> { thumbFolder } : std::vector<std::string> {});

    // The image directory is one directory, also when its name holds ";".
    fileFind.setSingleStartDir(options.LastDir);
    fileFind.search();

    const auto total = static_cast<std::int64_t>(fileFind.foundFiles().size());
    if (callbacks.CountKnown)
        callbacks.CountKnown(total);
    if (total == 0)
        return GalleryResult { GalleryOutcome::NoImages, {}, {} };

    // Destroying the writer on a failure removes the unfinished page's temporary file.
    GalleryWriter writer(options, total);
    checkNoImageIsOverwritten(writer.pageNames(), options, fileFind);
    RunThumbnails made;
    if (thumbnails)
        made = makeRunThumbnails(options, thumbFolder, fileFind, callbacks.ThumbnailMade);
    std::string thumbSource;

    const auto endPage = [&] {
        const std::string& page = writer.endPage();
        if (callbacks.PageWritten)
            callbacks.PageWritten(page);
    };
    writer.beginPage();
    // One search found every extension; its results come grouped by pattern, so each group is
    // the slice its own search would have found.
    for (std::size_t e = 0; e < std::size(Extensions); ++e) {
        if (!(options.*Extensions[e].Ticked))
            continue;
        const FileSearch::Slice slice = fileFind.patternSlice(patternOfExtension[e]);
        if (slice.End > slice.Begin)
            writer.beginGroup();
        for (std::size_t i = slice.Begin; i < slice.End; ++i) {
            if (options.UseAmount && writer.pageIsFull()) {
                endPage();
                writer.beginPage();
            }
            const FoundFileInfo& info = fileFind.foundFileInfos()[i];
            const std::string_view relativePath = std::string_view(fileFind.foundFiles()[i]).substr(info.RelOffset);
            if (thumbnails && made.Sizes[i]) {
                thumbSource = thumbnailSource(options, relativePath);
                writer.writeCell(relativePath, info.Size, CellThumbnail { thumbSource, *made.Sizes[i] });
            } else {
                writer.writeCell(relativePath, info.Size);
            }
            if (callbacks.ImageWritten)
                callbacks.ImageWritten(writer.imagesWritten(), total);
        }
        writer.endGroup();
    }
    endPage();
    return GalleryResult { GalleryOutcome::PagesWritten, writer.pages(), std::move(made.Unreadable) };
}

GalleryResult createGallery(const GalleryOptions& options, const GalleryCallbacks& callbacks)
{
    FileSearch fileFind;
    fileFind.setLangType(MessageLanguage::English);
    return createGallery(options, callbacks, fileFind);
}

} // namespace lumigal
