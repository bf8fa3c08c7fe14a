// SPDX-License-Identifier: MIT
#include "common/AppendJournal.h"

#include "common/Error.h"
#include "common/FolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigal {

// Opens an existing file for appending and adds records under a lock, keeping m_size at the end of
// the last whole record. When a write fails partway, the file is cut back to that size; if even
// the cut fails, m_broken makes every later append throw.
AppendJournal::AppendJournal(const FolderHandle& folder, const std::string& name, std::string action)
    : m_path(folder.pathOf(name))
    , m_action(std::move(action))
    , m_file(::openat(folder.fd(), name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
{
    if (!m_file)
        throw IoError::fromErrno(m_action, m_path, errno);
    struct stat info { };
    // Asked of the open descriptor, not the path, so the answer holds for the very file that is
    // written.
    if (::fstat(m_file.get(), &info) != 0)
        throw IoError::fromErrno(m_action, m_path, errno);
    if (!S_ISREG(info.st_mode))
        throw IoError("Cannot " + m_action + " \"" + m_path + "\": it is not a regular file");
    m_size = info.st_size;
}

void AppendJournal::append(std::string_view record)
{
    const std::lock_guard lock(m_mutex);
    if (m_broken)
        throw IoError("Cannot " + m_action + " \"" + m_path + "\": an earlier record could not be cut off");
    std::string_view rest = record;
    while (!rest.empty()) {
        const ssize_t written = ::write(m_file.get(), rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            const int error = written < 0 ? errno : EIO;
            // Half a record would run into the next one: the file ends where it did.
            if (rest.size() != record.size() && ::ftruncate(m_file.get(), m_size) != 0)
                m_broken = true;
            throw IoError::fromErrno(m_action, m_path, error);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // Moves only after the whole record is in: from 100, a 20-byte record that fails after 8 bytes
    // is cut back to 100.
    m_size += static_cast<off_t>(record.size());
}

} // namespace lumigal
