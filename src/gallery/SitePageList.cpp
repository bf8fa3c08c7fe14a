// SPDX-License-Identifier: MIT
#include "gallery/SitePageList.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FileDescriptor.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {

// The first line says what the file is; the pages follow, each ended by a NUL, as a name may
// hold any other byte.
constexpr std::string_view Header = "lumigal pages 1\n";
// A list longer than this is not the run's own; it is not read.
constexpr off_t MaxListBytes = 256 * 1024 * 1024;

std::vector<std::string> readList(const FolderHandle& site)
{
    const FileDescriptor file(
        ::openat(site.fd(), SitePageList::FileName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info { };
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxListBytes)
        return {};
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t got = ::read(file.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        done += static_cast<std::size_t>(got);
    }
    if (!text.starts_with(Header))
        return {};
    std::vector<std::string> pages;
    for (std::size_t start = Header.size(); start < text.size();) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            break;
        pages.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pages;
}

// Only a name the run could have written: relative, downward, a page.
bool isPageName(std::string_view page)
{
    return page.ends_with(".html") && ThumbnailIndex::isSoundPath(page);
}

void removePage(const FolderHandle& site, const std::string& page)
{
    const std::string dir(paths::parentDir(page));
    FolderHandle folder;
    try {
        folder = dir.empty() ? site.findSubfolder("") : site.findSubfolder(dir);
    } catch (const IoError&) {
        return; // a link or a file where a folder was: not the run's to touch
    }
    if (!folder)
        return;
    const std::string name(paths::fileName(page));
    struct stat info { };
    if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return;
    ::unlinkat(folder.fd(), name.c_str(), 0);
    // Folders of photo pages and albums that now hold nothing go too, up to the site folder.
    for (std::string up = dir; !up.empty(); up = std::string(paths::parentDir(up))) {
        const std::string parent(paths::parentDir(up));
        FolderHandle above;
        try {
            above = parent.empty() ? site.findSubfolder("") : site.findSubfolder(parent);
        } catch (const IoError&) {
            return;
        }
        if (!above || ::unlinkat(above.fd(), std::string(paths::fileName(up)).c_str(), AT_REMOVEDIR) != 0)
            return;
    }
}

} // namespace

void SitePageList::replace(const std::string& siteFolder, std::vector<std::string> pages)
{
    const FolderHandle site = FolderHandle::open(siteFolder, false);
    std::sort(pages.begin(), pages.end());
    const std::vector<std::string> before = readList(site);
    // A run that writes the same pages leaves the list as it is.
    if (before == pages)
        return;
    for (const std::string& old : before) {
        if (isPageName(old) && !std::binary_search(pages.begin(), pages.end(), old))
            removePage(site, old);
    }
    std::string text(Header);
    for (const std::string& page : pages)
        text.append(page).push_back('\0');
    AtomicFileWriter::writeFile(site, FileName, text, PageFileRules, "write the list of pages");
}

} // namespace lumigal
