// SPDX-License-Identifier: MIT
#include "gallery/site/SitePageList.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "common/TemporaryNames.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {

// The first line says what the file is; the pages follow, each ended by a NUL, as a name may
// hold any other byte. A page added while a run writes comes after the others.
constexpr std::string_view Header = "lumigal pages 1\n";
// A list longer than this is not the run's own; it is not read.
constexpr std::uint64_t MaxListBytes = 256 * 1024 * 1024;
// Writable by the user alone, so that a list trusted once stays the user's.
constexpr AtomicFileRules ListFileRules { .Exchange = true, .Private = true };
constexpr const char* ListAction = "write the list of pages";

// The user's own file: a regular one of the running user that nobody else may write.
bool isOwnFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The bytes of the list, or nothing when it is missing, cannot be read or is not to be trusted.
std::optional<std::string> readOwnList(const FolderHandle& site)
{
    const RegularFile file(site, SitePageList::FileName, LinkRule::Never);
    if (!file.isOpen() || !isOwnFile(file.status()))
        return std::nullopt;
    FileContents contents = file.readAll(MaxListBytes);
    // A list cut short while read is no list the run wrote; what a run appended meanwhile is
    // left to that run.
    if (contents.TooLarge || contents.Error != 0 || contents.Bytes.size() < file.size())
        return std::nullopt;
    contents.Bytes.resize(static_cast<std::size_t>(file.size()));
    return std::move(contents.Bytes);
}

// Only a name the run could have written: relative, downward, a page.
bool isPageName(std::string_view page)
{
    return page.ends_with(".html") && ThumbnailIndex::isSoundPath(page);
}

FolderHandle folderOf(const FolderHandle& site, const std::string& dir)
{
    try {
        return site.findSubfolder(dir);
    } catch (const IoError&) {
        return {}; // a link or a file where a folder was: not the run's to touch
    }
}

void removePage(const FolderHandle& site, const std::string& page)
{
    const std::string dir(paths::parentDir(page));
    const FolderHandle folder = folderOf(site, dir);
    if (!folder)
        return;
    const std::string name(paths::fileName(page));
    struct stat info { };
    if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid())
        return;
    ::unlinkat(folder.fd(), name.c_str(), 0);
    // Folders of photo pages and albums that now hold nothing go too, up to the site folder.
    for (std::string up = dir; !up.empty(); up = std::string(paths::parentDir(up))) {
        const FolderHandle above = folderOf(site, std::string(paths::parentDir(up)));
        const std::string below(paths::fileName(up));
        if (!above || ::fstatat(above.fd(), below.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || info.st_uid != ::geteuid() || ::unlinkat(above.fd(), below.c_str(), AT_REMOVEDIR) != 0)
            return;
    }
}

// What a run killed while writing its pages left beside those the list names.
void removeLeftovers(const FolderHandle& site, const std::vector<std::string>& pages)
{
    std::map<std::string_view, std::vector<std::string_view>> byFolder;
    byFolder[{}].push_back(SitePageList::FileName);
    for (const std::string& page : pages) {
        if (isPageName(page))
            byFolder[paths::parentDir(page)].push_back(paths::fileName(page));
    }
    for (auto& [dir, names] : byFolder)
        temporaryNames::removeLeftovers(folderOf(site, std::string(dir)), std::move(names));
}

} // namespace

SitePageList::SitePageList(const std::string& siteFolder)
    : m_site(FolderHandle::open(siteFolder, false))
{
    const std::optional<std::string> text = readOwnList(m_site);
    if (text && text->starts_with(Header)) {
        std::size_t start = Header.size();
        for (std::size_t end = text->find('\0', start); end != std::string::npos; end = text->find('\0', start)) {
            m_before.push_back(text->substr(start, end - start));
            start = end + 1;
        }
        m_canonical
            = start == text->size() && std::ranges::adjacent_find(m_before, std::greater_equal {}) == m_before.end();
        std::ranges::sort(m_before);
        m_before.erase(std::unique(m_before.begin(), m_before.end()), m_before.end());
    } else {
        // Nothing it names is the run's: a list that is the run's takes its place.
        AtomicFileWriter::writeFile(m_site, FileName, Header, ListFileRules, ListAction);
        m_canonical = true;
    }
    removeLeftovers(m_site, m_before);
    m_journal = std::make_unique<AppendJournal>(m_site, FileName, ListAction);
}

SitePageList::~SitePageList() = default;

std::string SitePageList::relative(const std::string& page) const
{
    return paths::isAbsolute(page) ? paths::relativeToDir(page, m_site.path()) : page;
}

void SitePageList::record(const std::string& page)
{
    std::string name = relative(page);
    if (std::ranges::binary_search(m_before, name) || m_added.contains(name))
        return;
    m_journal->append(std::string(name).append(1, '\0'));
    m_added.insert(std::move(name));
}

void SitePageList::finish(std::vector<std::string> pages)
{
    for (std::string& page : pages)
        page = relative(page);
    std::ranges::sort(pages);
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    if (pages == m_before && m_canonical && m_added.empty())
        return;
    for (const std::string& old : m_before) {
        if (isPageName(old) && !std::ranges::binary_search(pages, old))
            removePage(m_site, old);
    }
    std::string text(Header);
    for (const std::string& page : pages)
        text.append(page).push_back('\0');
    m_journal.reset();
    AtomicFileWriter::writeFile(m_site, FileName, text, ListFileRules, ListAction);
}

} // namespace lumigal
