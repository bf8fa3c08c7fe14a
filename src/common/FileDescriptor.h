// SPDX-License-Identifier: MIT
#pragma once

namespace lumigal {

/// An open file descriptor with one owner, closed when the owner goes or takes another: no way
/// out of a scope, an exception included, leaks it. It moves and never copies.
class FileDescriptor {
public:
    FileDescriptor() = default;
    /// Takes fd over; a negative fd (what a failed open returns) gives a closed one.
    explicit FileDescriptor(int fd) noexcept
        : m_fd(fd < 0 ? -1 : fd)
    {
    }
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_fd(other.release())
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// The descriptor; -1 when closed.
    int get() const noexcept { return m_fd; }
    explicit operator bool() const noexcept { return m_fd >= 0; }

    /// Closes the descriptor held, if any, and takes fd over. errno stays as it was, so that a
    /// failure can be reported after its descriptor is gone.
    void reset(int fd = -1) noexcept;

    /// Closes the descriptor now and says whether the system reported success: a write may fail
    /// only at its close (a full disk over NFS). On false errno says why (EBADF when none was
    /// open). Closed either way.
    bool close() noexcept;

private:
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

    int m_fd = -1;
};

} // namespace lumigal
