// SPDX-License-Identifier: MIT
#include "gallery/run/PageTargets.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "gallery/pages/PageNames.h"
#include "gallery/pages/PageOutput.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace lumigal {

// Only the pages that exist already can be images, so their identities are looked up first
// and the images compared against that small set; only a page that is not a regular file can
// be refused, so only those are checked again (by their own names, not their links' targets).
void checkPageTargets(const RunPlan& plan, const FileSearch& found, const FolderHandle& imageFolder)
{
    const PageNames names(plan.OutputFile, plan.Settings.LastDir);
    const std::uint64_t pages = plan.pageCount(static_cast<std::int64_t>(found.foundCount()));

    struct Identity {
        std::uint64_t Device;
        std::uint64_t Inode;
        std::uint64_t Page;
        auto operator<=>(const Identity&) const = default;
    };
    std::vector<Identity> existing;
    std::vector<std::uint64_t> notFiles;
    for (std::uint64_t k = 0; k < pages; ++k) {
        struct stat page { };
        if (fstatat(imageFolder.fd(), names.file(k).c_str(), &page, 0) != 0)
            continue; // nothing there yet (or a dangling link), so it is no image and no obstacle
        existing.push_back(
            Identity { static_cast<std::uint64_t>(page.st_dev), static_cast<std::uint64_t>(page.st_ino), k });
        if (!S_ISREG(page.st_mode))
            notFiles.push_back(k);
    }
    std::sort(existing.begin(), existing.end());
    // Nearly every image is no page: a bitmap of the pages' inodes turns most of them away
    // before the search, which counts when a run replaces the thousands of pages of a large one.
    std::vector<bool> maybePage(std::bit_ceil(std::max<std::size_t>(existing.size() * 16, 1024)));
    const std::size_t mask = maybePage.size() - 1;
    for (const Identity& page : existing)
        maybePage[page.Inode & mask] = true;

    for (std::size_t i = 0; !existing.empty() && i < found.foundCount(); ++i) {
        const FoundFileInfo info = found.foundInfo(i);
        if (!maybePage[info.Inode & mask])
            continue;
        const auto at = std::lower_bound(existing.begin(), existing.end(), Identity { info.Device, info.Inode, 0 });
        if (at != existing.end() && at->Device == info.Device && at->Inode == info.Inode)
            throw Error("The page \"" + names.file(at->Page) + "\" would overwrite the image \"" + found.foundFile(i)
                + "\". Nothing was written; choose another output file name.");
    }

    for (const std::uint64_t k : notFiles)
        AtomicFileWriter::checkTarget(names.file(k), PageFileRules, "write the page", &imageFolder);
}

void preparePageFolder(const RunPlan& plan, const FolderHandle& imageFolder)
{
    const std::string path = plan.PageDir.empty() ? "." : plan.PageDir;
    const std::string& firstPage = plan.OutputFile;
    if (plan.Style == ModernStyle) {
        std::error_code error;
        std::filesystem::create_directories(
            paths::isAbsolute(path) ? path : paths::joinPath(imageFolder.path(), path), error);
        if (error)
            throw IoError::fromErrno("create the folder", plan.PageFolder, error.value());
        return;
    }
    struct stat info { };
    if (::fstatat(imageFolder.fd(), path.c_str(), &info, 0) != 0) {
        const int error = errno;
        throw IoError::fromErrno("write the page", firstPage, error);
    }
    if (!S_ISDIR(info.st_mode))
        throw IoError::fromErrno("write the page", firstPage, ENOTDIR);
}

} // namespace lumigal
