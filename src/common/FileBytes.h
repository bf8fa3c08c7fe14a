// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

namespace lumigal {

/// The whole of a file's bytes, read only. On a local disk they may be mapped from the file: the
/// pages are the system's cached copy, made present in one call, so reading costs no copy and
/// no fresh memory. On a network or user-space file system, where a mapped file may vanish under
/// the reader, they are read into memory instead. A mapped file that anyone cuts short in place
/// while it is held ends the process (SIGBUS) at the next look past its new end: map only a
/// file no one else may write to. It moves and never copies.
class FileBytes {
public:
    /// How the bytes are brought in.
    enum class Way { MapWhereSafe, Copy };

    /// The size bytes of the open regular file fd, or nothing when they cannot be read. fd may
    /// be closed afterwards.
    static std::optional<FileBytes> read(int fd, std::size_t size, Way way = Way::MapWhereSafe);

    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { release(); }

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    /// True when the bytes are mapped from the file rather than copied.
    bool mapped() const { return m_mapped; }

private:
    FileBytes() = default;
    void release() noexcept;

    char* m_data = nullptr; ///< mapped, or of the heap

    std::size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace lumigal
