#include "common/AtomicFileWriter.h"

#include "common/Error.h"
#include "common/PathRules.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumigal {

namespace fs = std::filesystem;

namespace {

// The file a path finally names when it is a chain of symbolic links (also a dangling one).
std::string followLinks(const std::string& given)
{
    fs::path path = given;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

} // namespace

unsigned currentUmask()
{
    // The kernel reports the mask without changing it; the set-and-restore fallback is for
    // systems without that line.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<unsigned>(mask);
}

AtomicFileWriter::AtomicFileWriter(std::string target, const AtomicFileRules& rules, std::string action)
    : m_target(std::move(target))
    , m_destination(rules.FollowLink ? followLinks(m_target) : m_target)
    , m_rules(rules)
    , m_action(std::move(action))
{
    const std::string dir(paths::parentDir(m_destination));
    if (m_rules.CreateFolders && !dir.empty()) {
        std::error_code error;
        fs::create_directories(dir, error);
        if (error)
            fail("create", error.value());
    }

    mode_t mode = static_cast<mode_t>(0666 & ~currentUmask());
    if (m_rules.KeepMode) {
        struct stat old { };
        if (::stat(m_destination.c_str(), &old) == 0) {
            if (S_ISDIR(old.st_mode))
                fail("create", EISDIR);
            mode = old.st_mode & 07777;
        }
    }

    // A hidden name beside the file: same file system, so the final rename is atomic.
    const std::string hidden = "." + std::string(paths::fileName(m_destination)) + ".XXXXXX";
    std::string pattern = dir.empty() ? hidden : paths::joinPath(dir, hidden);
    m_fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        fail("create", errno);
    m_tempPath = std::move(pattern);
    if (fchmod(m_fd, mode) != 0)
        fail("create", errno);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::writeFile(
    const std::string& path, std::string_view bytes, const AtomicFileRules& rules, std::string action)
{
    AtomicFileWriter file(path, rules, std::move(action));
    file.write(bytes);
    file.commit();
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (m_fd < 0)
        throw IoError("Cannot write \"" + m_target + "\": the file is already closed");
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("write", errno);
        if (written == 0)
            fail("write", EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::commit()
{
    if (m_fd < 0)
        throw IoError("Cannot write \"" + m_target + "\": the file is already closed");
    if (m_rules.Durable && ::fsync(m_fd) != 0)
        fail("write", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail("write", errno);
    if (!replaceTarget())
        fail("replace", errno);
    if (m_rules.Durable) {
        // Make the rename itself durable; a failure here loses nothing that was not already safe.
        const std::string dir(paths::parentDir(m_destination));
        if (const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
}

bool AtomicFileWriter::replaceTarget()
{
#ifdef RENAME_EXCHANGE
    if (m_rules.Exchange) {
        if (renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_EXCHANGE) == 0) {
            struct stat swapped { };
            if (lstat(m_tempPath.c_str(), &swapped) == 0 && S_ISDIR(swapped.st_mode)) {
                // The target was a folder: put it back and report it like a rename would.
                renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_destination.c_str(), RENAME_EXCHANGE);
                errno = EISDIR;
                return false;
            }
            unlink(m_tempPath.c_str());
            m_tempPath.clear();
            return true;
        }
        // Nothing to swap with yet, or a file system without the exchange: rename instead.
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
    }
#endif
    if (std::rename(m_tempPath.c_str(), m_destination.c_str()) != 0)
        return false;
    m_tempPath.clear();
    return true;
}

void AtomicFileWriter::fail(const char* step, int error)
{
    discard();
    throw IoError::fromErrno(m_action.empty() ? step : m_action, m_target, error);
}

void AtomicFileWriter::discard() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

} // namespace lumigal
