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

FolderHandle FolderHandle::step(std::string_view name, bool create, bool missingIsError) const
{
    const std::string component(name);
    const std::string shown = pathOf(component);
    // O_NOFOLLOW would not stop "..", which is a real folder and no link, so it is refused by
    // name.
    if (component == "..")
        throw IoError("Cannot open the folder \"" + shown + "\": \"..\" would lead out of \"" + m_path + "\"");
    // EEXIST is no failure, since the folder may be there already or another process may just have
    // made it; the openat below finds out whether it is a folder.
    if (create && ::mkdirat(m_fd.get(), component.c_str(), 0777) != 0 && errno != EEXIST)
        throw IoError::fromErrno("create the folder", shown, errno);
    // O_NOFOLLOW: a link in the last place of the name is refused instead of followed, and
    // each call opens one name only, so no link anywhere below this folder is ever followed.
    FileDescriptor fd(::openat(m_fd.get(), component.c_str(), FolderFlags | O_NOFOLLOW));
    if (fd)
        return FolderHandle(std::move(fd), shown);
    // Kept because fstatat may change errno before the last throw reports it.
    const int error = errno;
    if (error == ENOENT && !missingIsError)
        return {};
    struct stat info { };
    // Either error can come from a link or from a plain file, so the entry itself is looked at to
    // give the true reason.
    if ((error == ELOOP || error == ENOTDIR)
        && ::fstatat(m_fd.get(), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            throw IoError(
                "Cannot open the folder \"" + shown + "\": it is a symbolic link, which is never followed here");
        if (!S_ISDIR(info.st_mode))
            throw IoError("Cannot open the folder \"" + shown + "\": it is not a folder");
    }
    throw IoError::fromErrno("open the folder", shown, error);
}

FolderHandle FolderHandle::descend(std::string_view relativePath, bool create, bool missingIsError) const
{
    FolderHandle current;
    const FolderHandle* at = this;
    // "a//b/./c" is walked as a, b, c. The next folder is opened through its parent's descriptor
    // before the assignment to current closes that parent.
    while (!relativePath.empty()) {
        const std::size_t end = relativePath.find(paths::Separator);
        const std::string_view name = relativePath.substr(0, end);
        relativePath = end == std::string_view::npos ? std::string_view() : relativePath.substr(end + 1);
        if (name.empty() || name == ".")
            continue;
        FolderHandle next = at->step(name, create, missingIsError);
        if (!next)
            return {};
        current = std::move(next);
        at = &current;
    }
    if (at != this)
        return current;
    // No component was walked, so the caller gets a duplicate with its own lifetime: closing
    // either handle leaves the other open.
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
