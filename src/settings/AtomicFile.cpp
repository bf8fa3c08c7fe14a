/*
 * Replaces a file by writing a sibling temporary and renaming it over the target, so a reader
 * finds either the old or the new content. Links are resolved first, which puts the temporary in
 * the real file's directory and keeps the rename within one file system. Writing, copying the
 * mode, flushing and closing must all succeed before the rename; the first error is kept, the
 * temporary removed and the error thrown.
 */
#include "settings/AtomicFile.h"

#include "common/Error.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumigal {

namespace fs = std::filesystem;

namespace {

// The file a path finally names when it is a chain of symbolic links (also a dangling one).
fs::path followLinks(fs::path path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling one is still followed; the limit of
    // 40 ends a cycle.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        // A relative target counts from the link's own directory, not the working directory.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Creates a new temporary file beside target; its mode is 0666 less the umask.
int createTemporary(const fs::path& target, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath
            = (dir / ("." + target.filename().string() + ".tmp-" + std::to_string(random() % 1000000000))).string();
        // O_EXCL refuses an existing name, so no other file is overwritten; only that collision
        // draws a new number.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes)
{
    // write may take fewer bytes than asked, so the rest is offered again.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& action)
{
    const fs::path target = followLinks(path);
    const auto fail = [&](int error) { return IoError::fromErrno(action, path, error); };

    std::error_code dirError;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), dirError);
    if (dirError)
        throw fail(dirError.value());

    struct stat old { };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw fail(EISDIR);

    std::string tempPath;
    const int fd = createTemporary(target, tempPath);
    if (fd < 0)
        throw fail(errno);
    bool ok = writeAll(fd, bytes);
    // fchmod ignores the umask, which had narrowed the mode at creation.
    if (ok && exists)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Must precede the rename, or a crash could leave the new name on incomplete data.
    if (ok)
        ok = ::fsync(fd) == 0;
    // Saved before close and unlink can overwrite it.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        throw fail(error);
    }
    // Make the rename itself durable; a failure here loses nothing that was not already safe.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace lumigal
