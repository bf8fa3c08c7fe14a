// SPDX-License-Identifier: MIT
#include "common/RunLock.h"

#include "common/Error.h"
#include "common/FolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace lumigal {

RunLock::RunLock(const std::string& folder, const std::string& shownAs, std::chrono::milliseconds wait)
{
    open(AT_FDCWD, folder, shownAs);
    take(shownAs, wait);
}

RunLock::RunLock(
    const FolderHandle& base, const std::string& folder, const std::string& shownAs, std::chrono::milliseconds wait)
{
    open(base.fd(), folder, shownAs);
    take(shownAs, wait);
}

void RunLock::open(int baseFd, const std::string& folder, const std::string& shownAs)
{
    m_fd.reset(::openat(baseFd, folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Skipping the lock here would let a second run in unnoticed; a folder that cannot be
    // opened is mostly one that cannot be written either, and this names the reason.
    if (!m_fd) {
        const int error = errno;
        throw IoError::fromErrno("lock the folder", shownAs, error);
    }
}

// A copy of the descriptor shares the open folder, and with it the lock; the lock then lives as
// long as this object, whatever becomes of the handle.
RunLock::RunLock(const FolderHandle& folder, const std::string& shownAs, std::chrono::milliseconds wait)
    : m_fd(::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0))
{
    if (!m_fd) {
        const int error = errno;
        throw IoError::fromErrno("lock the folder", shownAs, error);
    }
    take(shownAs, wait);
}

void RunLock::take(const std::string& shownAs, std::chrono::milliseconds wait)
{
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0)
            return;
        // A file system without flock cannot tell: run unlocked, as before.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw Error("Another run is writing in \"" + shownAs + "\". Nothing was written; try again when it has finished.");
}

} // namespace lumigal
