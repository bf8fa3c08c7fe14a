// SPDX-License-Identifier: MIT
#include "common/FolderHandle.h"

#include "common/Error.h"
#include "common/PathRules.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumigal {

namespace {

// Reaches folders below an open one by descriptor, one name per openat call. The static open
// resolves its starting path in the usual way; subfolder and findSubfolder both run descend, which
// splits the relative path and calls step for each component. Every open result owns its own
// descriptor and carries a path for messages, which may differ from the one opened. Of these
// lookups only findSubfolder can give a closed handle; other failures throw IoError.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens the folder name inside the open folder parent, whose path messages name as path, never
// through a link; with create, makes it first. On success path grows by the name.
FileDescriptor openStep(int parent, std::string& path, std::string_view name, bool create, bool missingIsError)
{
    const std::string component(name);
    const auto shown = [&] { return paths::joinPath(path, component); };
    if (component == "..")
        throw IoError("Cannot open the folder \"" + shown() + "\": \"..\" would lead out of \"" + path + "\"");
    if (create && ::mkdirat(parent, component.c_str(), 0777) != 0 && errno != EEXIST) {
        const int error = errno;
        throw IoError::fromErrno("create the folder", shown(), error);
    }
    // O_NOFOLLOW: a link in the last place of the name is refused instead of followed, and
    // each call opens one name only, so no link anywhere below this folder is ever followed.
    FileDescriptor fd(::openat(parent, component.c_str(), FolderFlags | O_NOFOLLOW));
    if (fd) {
        if (path.empty() || path.back() != paths::Separator)
            path += paths::Separator;
        path += component;
        return fd;
    }
    const int error = errno;
    if (error == ENOENT && !missingIsError)
        return {};
    struct stat info { };
    if ((error == ELOOP || error == ENOTDIR) && ::fstatat(parent, component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            throw IoError(
                "Cannot open the folder \"" + shown() + "\": it is a symbolic link, which is never followed here");
        if (!S_ISDIR(info.st_mode))
            throw IoError("Cannot open the folder \"" + shown() + "\": it is not a folder");
    }
    throw IoError::fromErrno("open the folder", shown(), error);
}

} // namespace

FolderHandle::FolderHandle(FileDescriptor fd, std::string path)
    : m_fd(std::move(fd))
    , m_path(std::move(path))
{
    // The identity comes from the descriptor, not the path, so a later rename cannot make it name
    // another folder. A failed fstat leaves both numbers 0.
    struct stat info { };
    if (::fstat(m_fd.get(), &info) == 0) {
        m_device = static_cast<std::uint64_t>(info.st_dev);
        m_inode = static_cast<std::uint64_t>(info.st_ino);
    }
}

FolderHandle FolderHandle::open(const std::string& path, bool create, const std::string& shownAs)
{
    const std::string& shown = shownAs.empty() ? path : shownAs;
    if (create && !path.empty()) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error)
            throw IoError::fromErrno("create the folder", shown, error.value());
    }
    FileDescriptor fd(::open(path.empty() ? "." : path.c_str(), FolderFlags));
    if (!fd)
        throw IoError::fromErrno("open the folder", shown, errno);
    // Later messages build on the shown name: opened with shownAs "out", the subfolder "a" is
    // reported as "out/a".
    return FolderHandle(std::move(fd), shown);
}

std::string FolderHandle::pathOf(std::string_view relative) const
{
    return paths::joinPath(m_path, relative);
}

FolderHandle FolderHandle::descend(std::string_view relativePath, bool create, bool missingIsError) const
{
    // One path grows a name at a time, and each folder's descriptor replaces its parent's: a
    // chain of thousands of folders costs its length, not a copy of its path at every level.
    FileDescriptor current;
    std::string path = m_path;
    while (!relativePath.empty()) {
        const std::size_t end = relativePath.find(paths::Separator);
        const std::string_view name = relativePath.substr(0, end);
        relativePath = end == std::string_view::npos ? std::string_view() : relativePath.substr(end + 1);
        if (name.empty() || name == ".")
            continue;
        FileDescriptor next = openStep(current ? current.get() : m_fd.get(), path, name, create, missingIsError);
        if (!next)
            return {};
        current = std::move(next);
    }
    if (current)
        return FolderHandle(std::move(current), std::move(path));
    FileDescriptor fd(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!fd)
        throw IoError::fromErrno("open the folder", m_path, errno);
    return FolderHandle(std::move(fd), m_path);
}

FolderHandle FolderHandle::subfolder(std::string_view relativePath, bool create) const
{
    return descend(relativePath, create, true);
}

FolderHandle FolderHandle::findSubfolder(std::string_view relativePath) const
{
    return descend(relativePath, false, false);
}

} // namespace lumigal
