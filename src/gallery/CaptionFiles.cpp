// SPDX-License-Identifier: MIT
#include "gallery/CaptionFiles.h"

#include "common/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>

namespace lumigal {

namespace {

// Lists each folder of the found images once and remembers its names ending in ".txt", so that
// later questions about caption files need no further disk access. A folder that cannot be opened
// is stored as nullopt, not as an empty set. The query answers true for such a folder or one never
// listed, so false means a listing lacked the name.
std::optional<std::unordered_set<std::string>> captionNames(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // A failed fdopendir leaves fd open; after a success, closedir closes it with the stream.
        FileDescriptor owner(fd);
        return std::nullopt;
    }
    std::unordered_set<std::string> names;
    while (const dirent* item = ::readdir(dir)) {
        const std::string_view name(item->d_name);
        if (name.ends_with(".txt"))
            names.emplace(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

CaptionFiles CaptionFiles::list(const FileSearch& search)
{
    CaptionFiles files;
    std::string folder;
    for (std::size_t i = 0; i < search.foundCount(); ++i) {
        const std::string path = search.foundFile(i);
        const std::size_t slash = path.rfind('/');
        folder.assign(path, 0, slash == std::string::npos ? 0 : slash);
        if (!files.m_folders.contains(folder))
            files.m_folders.emplace(folder, captionNames(slash == std::string::npos ? "." : slash == 0 ? "/" : folder));
    }
    return files;
}

bool CaptionFiles::mayExist(std::string_view path) const
{
    const std::size_t slash = path.rfind('/');
    // The key must be cut exactly as in list(): "/a/b.txt" looks up "/a".
    const auto found = m_folders.find(std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash)));
    if (found == m_folders.end() || !found->second)
        return true;
    return found->second->contains(std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
}

} // namespace lumigal
