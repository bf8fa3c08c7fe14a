// SPDX-License-Identifier: MIT
#include "gallery/pictures/SiteOriginals.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "gallery/site/SiteFolder.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace lumigal {

namespace {

// The folder's index marks each original as published there, as a thumbnail folder's marks its
// thumbnails; the settings and size of an entry mean nothing for an original.
const ThumbnailIndex::Entry PublishedEntry { "-x-q100", { 1, 1 } };

struct Original {
    std::size_t Image; ///< the found file
    std::string Source;
    std::string RelativePath; ///< below the originals' folder, the image's own
    bool Kept = false; ///< up to date already
};

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Copies the open file source to name in folder, with its modification time.
void copyOriginal(const FolderHandle& folder, const std::string& name, int source, const std::string& sourcePath,
    const struct stat& image)
{
    AtomicFileWriter copy(folder, name, PageFileRules, "publish the original");
    static constexpr std::size_t Chunk = 1 << 20;
    std::string buffer(Chunk, '\0');
    while (true) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError::fromErrno("read the image", sourcePath, errno);
        if (got == 0)
            break;
        copy.write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    copy.setModified(image.st_mtim);
    copy.commit();
}

} // namespace

SiteOriginals publishOriginals(
    const RunPlan& plan, const FileSearch& found, OriginalTransfer transfer, const std::function<void()>& onPublished)
{
    SiteOriginals published;
    published.Published.assign(found.foundCount(), 0);
    // The site folder is locked already; the originals' folder below it is never reached
    // through a link.
    const FolderHandle folder = FolderHandle::open(plan.SiteFolder, true).subfolder(SiteOriginalsFolder, true);
    published.Lock = std::make_unique<RunLock>(folder, folder.path());
    ThumbnailIndex index = ThumbnailIndex::load(folder);
    // Every image is read below the image folder, never through a link that leads out of it.
    const FolderHandle images = FolderHandle::open(plan.Settings.LastDir, false);

    // Every target is checked before the first one is written.
    std::vector<Original> originals;
    originals.reserve(found.foundCount());
    for (std::size_t i = 0; i < found.foundCount(); ++i) {
        Original original { i, found.foundFile(i), {} };
        original.RelativePath = original.Source.substr(found.foundInfo(i).RelOffset);
        // A regular file, reached by a link only when the link stays inside the image folder.
        const FoundStatus image = lookUpFound(images, original.RelativePath);
        if (image.Linked)
            published.LinkedOutside.push_back(i);
        if (!image.Known || !S_ISREG(image.Status.st_mode))
            continue;
        const FolderHandle below = folder.findSubfolder(paths::parentDir(original.RelativePath));
        const std::string name(paths::fileName(original.RelativePath));
        struct stat existing { };
        if (below && ::fstatat(below.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(existing.st_mode) || !index.lists(original.RelativePath))
                throw Error("The file \"" + folder.pathOf(original.RelativePath)
                    + "\" is in the way of an original: it is not one that the folder's index lists as published "
                      "there. Nothing was written; move it away or choose another site folder.");
            // A hard link is the image itself, so it is always up to date.
            original.Kept
                = existing.st_size == image.Status.st_size && sameTime(existing.st_mtim, image.Status.st_mtim);
        }
        originals.push_back(std::move(original));
    }

    // What a run killed while publishing left is not this one's to trip over.
    index.removeLeftovers(folder);
    std::unordered_set<std::string_view> shown;
    shown.reserve(originals.size());
    for (const Original& original : originals)
        shown.insert(original.RelativePath);
    // Whatever happens, the index lists every original written, so a later run may replace it,
    // and none of an image no longer published.
    std::unique_ptr<ThumbnailJournal> journal;
    const auto saveIndex = [&] {
        journal.reset();
        index.removeOthers(folder, [&](const std::string& path) { return shown.contains(path); });
        index.keepOnly([&](const std::string& path) {
            struct stat file { };
            return ::fstatat(folder.fd(), path.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode);
        });
        if (index.changed())
            index.save(folder);
    };
    try {
        if (std::ranges::any_of(originals, [](const Original& original) { return !original.Kept; }))
            journal = std::make_unique<ThumbnailJournal>(folder, index);
        for (const Original& original : originals) {
            if (original.Kept) {
                published.Published[original.Image] = 1;
                continue;
            }
            // The file published is opened once, below the image folder and never through a link
            // that leads out of it, and linked or read through that one descriptor. A FIFO put
            // in its place never blocks the open.
            const RegularFile source(images, original.RelativePath, LinkRule::Inside);
            if (source.linked())
                published.LinkedOutside.push_back(original.Image);
            if (!source.isOpen())
                continue;
            const FolderHandle below = folder.subfolder(paths::parentDir(original.RelativePath), true);
            const std::string name(paths::fileName(original.RelativePath));
            // Listed before it can appear, so that whenever the run ends it is the next one's.
            journal->noteMade(original.RelativePath, PublishedEntry);
            if (transfer == OriginalTransfer::Copy
                || !AtomicFileWriter::linkFile(below, name, source.descriptor(), PageFileRules, "publish the original"))
                copyOriginal(below, name, source.descriptor(), original.Source, source.status());
            index.set(original.RelativePath, PublishedEntry);
            published.Published[original.Image] = 1;
            ++published.Written;
            if (onPublished)
                onPublished();
        }
    } catch (...) {
        try {
            saveIndex();
        } catch (const Error&) {
            // The first failure is the one to report.
        }
        throw;
    }
    saveIndex();
    std::sort(published.LinkedOutside.begin(), published.LinkedOutside.end());
    return published;
}

void removeOriginals(const RunPlan& plan)
{
    const FolderHandle site = FolderHandle::open(plan.SiteFolder, false);
    FolderHandle folder;
    try {
        folder = site.findSubfolder(SiteOriginalsFolder);
    } catch (const IoError&) {
        return; // a link or a file at its name: nothing there is the run's
    }
    if (!folder)
        return;
    ThumbnailIndex index = ThumbnailIndex::load(folder);
    index.removeLeftovers(folder);
    index.removeOthers(folder, [](const std::string&) { return false; });
    if (index.size() == 0) {
        const std::string name(ThumbnailIndex::FileName);
        struct stat info { };
        if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folder.fd(), name.c_str(), 0);
        ::unlinkat(site.fd(), SiteOriginalsFolder, AT_REMOVEDIR); // only when nothing else is left
    } else if (index.changed()) {
        index.save(folder);
    }
}

} // namespace lumigal
