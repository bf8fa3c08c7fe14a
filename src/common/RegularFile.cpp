// SPDX-License-Identifier: MIT
#include "common/RegularFile.h"

#include "common/Error.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// As many links as the system itself follows in one path.
constexpr int MaxLinks = 40;

// Without O_NONBLOCK, opening a FIFO waits for a writer; the type is known only once open.
constexpr int ReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

enum class DeviceRead { Empty, NotEmpty, Failed };

// What a device gives at once: nothing, a byte or none yet (EAGAIN), or a failure (errno).
DeviceRead probeDevice(int fd)
{
    char probe = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &probe, 1);
        if (n == 0)
            return DeviceRead::Empty;
        if (n > 0 || errno == EAGAIN)
            return DeviceRead::NotEmpty;
        if (errno != EINTR)
            return DeviceRead::Failed;
    }
}

// Adds the names of path to the names still to be opened, which are taken from the back.
void pushNames(std::vector<std::string>& pending, std::string_view path)
{
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
        const std::string_view name = path.substr(begin, end - begin);
        if (!name.empty() && name != ".")
            pending.emplace_back(name);
        if (slash == std::string_view::npos)
            break;
        end = slash;
    }
}

// The part of an absolute link text below folder, when it names a place there by the folder's
// path, as given or with its links resolved.
std::optional<std::string_view> belowFolder(std::string_view text, const FolderHandle& folder)
{
    const auto below = [text](std::string_view dir) -> std::optional<std::string_view> {
        if (!paths::isAbsolute(dir))
            return std::nullopt;
        if (text == dir)
            return std::string_view();
        if (paths::isInsideDir(text, dir))
            return text.substr(paths::isRootDir(dir) ? 1 : dir.size() + 1);
        return std::nullopt;
    };
    if (const auto given = below(folder.path()))
        return given;
    // Resolved only for an absolute link, which is rare.
    return below(paths::resolvedPath(folder.path().empty() ? "." : folder.path()));
}

struct Opened {
    FileDescriptor Fd;
    int Error = 0;
    bool Linked = false;
    bool Looked = false; ///< the file's status was looked up instead
};

// Opens relativePath below folder for reading, one name at a time, as the folder form of
// RegularFile describes; with look, the file at the end is only looked up, into look.
Opened openBelow(const FolderHandle& folder, std::string_view relativePath, LinkRule rule, struct stat* look)
{
    std::vector<std::string> pending;
    pushNames(pending, relativePath);
    // The folders entered below folder, the innermost last: ".." goes back to the one before,
    // never above folder, and never to a place a link on the way came from.
    std::vector<FileDescriptor> entered;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const int at = entered.empty() ? folder.fd() : entered.back().get();
        if (name == "..") {
            if (entered.empty())
                return Opened { {}, 0, true };
            entered.pop_back();
            continue;
        }
        const bool last = pending.empty();
        // O_NOFOLLOW and AT_SYMLINK_NOFOLLOW: a link at the name is refused here and looked at
        // below, never followed by the system.
        int error = 0;
        if (last && look) {
            if (::fstatat(at, name.c_str(), look, AT_SYMLINK_NOFOLLOW) != 0)
                return Opened { {}, errno };
            if (!S_ISLNK(look->st_mode))
                return Opened { {}, 0, false, true };
            error = ELOOP;
        } else {
            FileDescriptor fd(
                ::openat(at, name.c_str(), (last ? ReadFlags : O_PATH | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW));
            if (fd && last)
                return Opened { std::move(fd) };
            if (fd) {
                entered.push_back(std::move(fd));
                continue;
            }
            error = errno;
            if (error != ELOOP && error != ENOTDIR)
                return Opened { {}, error };
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(at, name.c_str(), target, sizeof target);
        if (length < 0)
            return Opened { {}, error }; // no link: the open's own reason
        if (rule == LinkRule::Never)
            return Opened { {}, 0, true };
        if (++links > MaxLinks)
            return Opened { {}, ELOOP };
        if (static_cast<std::size_t>(length) == sizeof target)
            return Opened { {}, ENAMETOOLONG };
        std::string_view text(target, static_cast<std::size_t>(length));
        if (paths::isAbsolute(text)) {
            const std::optional<std::string_view> below = belowFolder(text, folder);
            if (!below)
                return Opened { {}, 0, true };
            entered.clear();
            text = *below;
        }
        pushNames(pending, text);
    }
    // The path named the folder itself, or a link led back to it.
    return Opened { {}, EISDIR };
}

} // namespace

RegularFile::RegularFile(const std::string& path, DeviceRule devices)
{
    FileDescriptor fd(::open(path.c_str(), ReadFlags));
    if (!fd) {
        refuse(errno);
        return;
    }
    adopt(std::move(fd), devices);
}

RegularFile::RegularFile(const FolderHandle& folder, std::string_view relativePath, LinkRule rule)
{
    Opened opened = openBelow(folder, relativePath, rule, nullptr);
    if (opened.Linked) {
        m_linked = true;
        m_problem = rule == LinkRule::Never ? "it is reached through a symbolic link, which is never followed here"
                                            : "it is a symbolic link that leads outside its folder";
        return;
    }
    if (!opened.Fd) {
        refuse(opened.Error);
        return;
    }
    adopt(std::move(opened.Fd));
}

void RegularFile::refuse(int error)
{
    m_error = error;
    m_problem = systemErrorText(error);
}

void RegularFile::adopt(FileDescriptor fd, DeviceRule devices)
{
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0) {
        refuse(errno);
        return;
    }
    const bool emptyDevice = S_ISCHR(info.st_mode) && devices == DeviceRule::EmptyOnly;
    if (emptyDevice) {
        // Still without waiting: a device with nothing to give yet is not empty.
        const DeviceRead read = probeDevice(fd.get());
        if (read == DeviceRead::Failed) {
            refuse(errno);
            return;
        }
        if (read == DeviceRead::NotEmpty) {
            m_status = info;
            m_problem = "it is not a regular file";
            return;
        }
    }
    if (!S_ISREG(info.st_mode) && !emptyDevice) {
        m_status = info;
        m_problem = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return;
    }
    // Readers get the descriptor as any other: a read of a file on a slow disk waits.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        refuse(errno);
        return;
    }
    m_fd = std::move(fd);
    m_status = info;
}

FileContents RegularFile::readAll(std::uint64_t limit) const
{
    FileContents contents;
    if (!m_fd)
        return contents;
    if (size() > limit) {
        contents.TooLarge = true;
        return contents;
    }
    contents.Bytes.reserve(static_cast<std::size_t>(size()));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            contents.Error = errno;
            contents.Bytes.clear();
            return contents;
        }
        if (n == 0)
            return contents;
        contents.Bytes.append(buffer, static_cast<std::size_t>(n));
        if (contents.Bytes.size() > limit) { // it grew while being read
            contents.Bytes.clear();
            contents.TooLarge = true;
            return contents;
        }
    }
}

FoundStatus lookUpFound(const FolderHandle& folder, std::string_view relativePath)
{
    FoundStatus found;
    const Opened opened = openBelow(folder, relativePath, LinkRule::Inside, &found.Status);
    found.Known = opened.Looked;
    found.Linked = opened.Linked;
    if (!opened.Looked)
        found.Status = {};
    return found;
}

} // namespace lumigal
