// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/CaptionFiles.h"

#include "common/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lumigal {

namespace {

std::optional<std::unordered_set<std::string>> captionNames(const std::string& folder)
{
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return std::nullopt;
    // Read in large blocks and looked at in place: a folder of photos holds thousands of names,
    // and few if any of them are caption files.
    std::vector<char> buffer(64 * 1024);
    std::unordered_set<std::string> names;
    for (;;) {
        const ssize_t got = ::getdents64(dir.get(), buffer.data(), buffer.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return names;
        for (ssize_t at = 0; at < got;) {
            const auto* item = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += item->d_reclen;
            const std::string_view name(item->d_name);
            if (name.ends_with(".txt"))
                names.emplace(name);
        }
    }
}

} // namespace

CaptionFiles CaptionFiles::list(const FileSearch& search)
{
    CaptionFiles files;
    std::string folder;
    std::uint64_t lastFolder = 0;
    for (std::size_t i = 0; i < search.foundCount(); ++i) {
        // The photos of a folder come one after another: its path is made once.
        if (i > 0 && search.foundFolder(i) == lastFolder)
            continue;
        lastFolder = search.foundFolder(i);
        const std::string path = search.foundFile(i);
        const std::size_t slash = path.rfind('/');
        folder.assign(path, 0, slash == std::string::npos ? 0 : slash);
        if (files.m_folders.contains(folder))
            continue;
        // The walk saw every name of the folder: one without a caption file needs no listing.
        if (search.notesTextFiles() && !search.foundFolderHoldsText(i))
            files.m_folders.emplace(folder, std::unordered_set<std::string> {});
        else
            files.m_folders.emplace(folder, captionNames(slash == std::string::npos ? "." : slash == 0 ? "/" : folder));
    }
    return files;
}

bool CaptionFiles::mayExist(std::string_view path) const
{
    const std::size_t slash = path.rfind('/');
    const auto found = m_folders.find(std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash)));
    if (found == m_folders.end() || !found->second)
        return true;
    return found->second->contains(std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
}

bool CaptionFiles::mayHoldAny(std::string_view folder) const
{
    const auto found = m_folders.find(std::string(folder));
    return found == m_folders.end() || !found->second || !found->second->empty();
}

} // namespace lumigal
