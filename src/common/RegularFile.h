// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace lumigal {

class FolderHandle;

/// Which symbolic links the opening of a file below a folder follows.
enum class LinkRule {
    Never, ///< none, on the way or at the end
    Inside, ///< those that lead to a place below the folder; a link to a file there counts as that file
};

/// Whether the path form of RegularFile opens a character device.
enum class DeviceRule {
    Refused, ///< never: it is not a regular file
    /// One that reads as empty at once, as /dev/null does ("no file" in scripts), opens as an
    /// empty file; one that gives bytes (/dev/zero) or has none yet (a terminal) is refused.
    EmptyOnly,
};

/// The bytes RegularFile::readAll read, or why it stopped.
struct FileContents {
    std::string Bytes;
    int Error = 0; ///< the system's error number of a failed read, else 0
    bool TooLarge = false; ///< the file was or grew larger than the limit: Bytes holds none of it
};

/// A regular file opened for reading, closed with the object. Opening never waits: a FIFO, a
/// device or a folder at the path (or where a link at it leads) is refused rather than read,
/// so that a file swapped for a FIFO cannot hang a run and a device cannot be read for ever.
class RegularFile {
public:
    /// Opens path, following links. On failure isOpen() is false and problem() says why: "it is
    /// not a regular file", "it is a folder, not a file", or the system's text. A character
    /// device opens only as devices allows.
    explicit RegularFile(const std::string& path, DeviceRule devices = DeviceRule::Refused);

    /// Opens relativePath below folder one name at a time, each relative to the descriptor of
    /// the folder before it, so that nothing outside folder is ever opened: a symbolic link on
    /// the way or at the end is followed only as rule allows, and only while it leads to a place
    /// below folder (an absolute one when it names such a place through folder.path() or through
    /// that path with its links resolved; ".." never leads above folder). What a file of the
    /// folder is, is then read from this one descriptor, however its name changes meanwhile. A
    /// link refused gives linked(); the other failures are those of the path form.
    RegularFile(const FolderHandle& folder, std::string_view relativePath, LinkRule rule);

    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return static_cast<bool>(m_fd); }
    const std::string& problem() const { return m_problem; }
    /// The system's error number when the system refused to open the file, else 0.
    int error() const { return m_error; }
    /// True when the folder form refused a link: one that leads outside its folder, or any
    /// link under LinkRule::Never.
    bool linked() const { return m_linked; }
    /// The descriptor, in blocking mode and closed on exec; -1 when not open.
    int descriptor() const { return m_fd.get(); }
    /// The file's size in bytes when it was opened.
    std::uint64_t size() const { return static_cast<std::uint64_t>(m_status.st_size); }
    /// The file's status when it was opened (its identity, size and times); for a file refused
    /// for its type, that of what was refused (a folder, a FIFO, a device), else all zero.
    const struct stat& status() const { return m_status; }

    /// Reads the file from where its descriptor stands (its start, for a file just opened) to
    /// its end, never more than limit bytes: a file larger than limit when it was opened, or
    /// grown past it while read, gives TooLarge. A file that is not open gives nothing.
    FileContents readAll(std::uint64_t limit) const;

private:
    void adopt(FileDescriptor fd, DeviceRule devices = DeviceRule::Refused);
    void refuse(int error);

    FileDescriptor m_fd;
    struct stat m_status { };
    int m_error = 0;
    bool m_linked = false;
    std::string m_problem;
};

/// What the folder form of RegularFile with LinkRule::Inside would find at relativePath, reached
/// the same way, one name at a time; the file at the end is only looked up, not opened (a link
/// there is followed as the open would follow it).
struct FoundStatus {
    bool Known = false; ///< Status holds the status of what lies there (maybe no regular file)
    bool Linked = false; ///< a link leads outside the folder: the file is never to be read
    struct stat Status { };
};

/// Looks relativePath below folder up as FoundStatus says; a name that cannot be reached gives
/// neither Known nor Linked.
FoundStatus lookUpFound(const FolderHandle& folder, std::string_view relativePath);

} // namespace lumigal
