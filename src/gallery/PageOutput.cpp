#include "gallery/PageOutput.h"

#include "common/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

namespace {
constexpr std::size_t FlushThreshold = 1 << 16;

mode_t newFileMode()
{
    // Pages are meant to be published: readable like any file the user creates.
    static const mode_t mode = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}
} // namespace

PageOutput::PageOutput(std::string target)
    : m_target(std::move(target))
{
    const auto slash = m_target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    // A hidden name beside the target: same file system, so the final rename is atomic.
    std::string pattern = dir + "." + name + ".XXXXXX";
    m_fd = mkstemp(pattern.data());
    if (m_fd < 0)
        throw IoError::fromErrno("create", m_target, errno);
    m_tempPath = std::move(pattern);
    if (fchmod(m_fd, newFileMode()) != 0) {
        const int error = errno;
        discard();
        throw IoError::fromErrno("create", m_target, error);
    }
    m_buffer.reserve(FlushThreshold * 2);
}

PageOutput::~PageOutput()
{
    discard();
}

void PageOutput::line(std::string_view bytes)
{
    write(bytes);
    write("\r\n");
}

void PageOutput::piece(std::string_view bytes)
{
    write(bytes);
}

void PageOutput::write(std::string_view bytes)
{
    if (m_fd < 0)
        throw IoError("Cannot write \"" + m_target + "\": the page is already closed");
    m_buffer.append(bytes);
    if (m_buffer.size() >= FlushThreshold)
        flush();
}

void PageOutput::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t written = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            discard();
            throw IoError::fromErrno("write", m_target, error);
        }
        done += static_cast<std::size_t>(written);
    }
    m_buffer.clear();
}

void PageOutput::commit()
{
    flush();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        const int error = errno;
        discard();
        throw IoError::fromErrno("write", m_target, error);
    }
    if (!replaceTarget()) {
        const int error = errno;
        discard();
        throw IoError::fromErrno("replace", m_target, error);
    }
}

bool PageOutput::replaceTarget()
{
#ifdef RENAME_EXCHANGE
    // Swapping the two names replaces the page as atomically as a rename does, without the
    // flush to disk that some file systems force when a rename replaces a file: rewriting a
    // gallery of hundreds of pages would otherwise wait for each one. The old page then lies
    // under the temporary name and goes with it.
    if (renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat swapped { };
        if (lstat(m_tempPath.c_str(), &swapped) == 0 && S_ISDIR(swapped.st_mode)) {
            // The target was a folder: put it back and report it like a rename would.
            renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE);
            errno = EISDIR;
            return false;
        }
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
        return true;
    }
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    if (std::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return false;
    m_tempPath.clear();
    return true;
}

void PageOutput::discard() noexcept
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

} // namespace lumigal
