// SPDX-License-Identifier: MIT
#include "thumbnails/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace lumigal {

RegularFile::RegularFile(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the type is known only once open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        m_error = errno;
        m_problem = std::strerror(m_error);
        return;
    }
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0) {
        m_error = errno;
        m_problem = std::strerror(m_error);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_problem = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return;
    }
    // Readers get the descriptor as any other: a read of a file on a slow disk waits.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        m_error = errno;
        m_problem = std::strerror(m_error);
        return;
    }
    m_fd = std::move(fd);
    m_size = static_cast<std::uint64_t>(info.st_size);
}

} // namespace lumigal
