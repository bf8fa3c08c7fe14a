// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <cstdint>
#include <string>

namespace lumigal {

/// A regular file opened for reading, closed with the object. Opening never waits: a FIFO, a
/// device or a folder at the path (or where a link at it leads) is refused rather than read,
/// so that a file swapped for a FIFO cannot hang a run and a device cannot be read for ever.
class RegularFile {
public:
    /// Opens path, following links. On failure isOpen() is false and problem() says why: "it is
    /// not a regular file", "it is a folder, not a file", or the system's text.
    explicit RegularFile(const std::string& path);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return static_cast<bool>(m_fd); }
    const std::string& problem() const { return m_problem; }
    /// The system's error number when the system refused to open the file, else 0.
    int error() const { return m_error; }
    /// The descriptor, in blocking mode and closed on exec; -1 when not open.
    int descriptor() const { return m_fd.get(); }
    /// The file's size in bytes when it was opened.
    std::uint64_t size() const { return m_size; }

private:
    FileDescriptor m_fd;
    std::uint64_t m_size = 0;
    int m_error = 0;
    std::string m_problem;
};

} // namespace lumigal
