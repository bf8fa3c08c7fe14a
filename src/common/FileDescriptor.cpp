// SPDX-License-Identifier: MIT
#include "common/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace lumigal {

void FileDescriptor::reset(int fd) noexcept
{
    if (m_fd >= 0) {
        const int error = errno;
        // Even when close reports an error the descriptor is gone: closing it again could close
        // another thread's new one.
        ::close(m_fd);
        errno = error;
    }
    m_fd = fd < 0 ? -1 : fd;
}

bool FileDescriptor::close() noexcept
{
    return ::close(release()) == 0;
}

} // namespace lumigal
