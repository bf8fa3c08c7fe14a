// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"
#include "search/DirectoryWalk.h"
#include "search/Wildcard.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <string>
#include <vector>

namespace lumigal {

/// An open directory, closed with the object. Read with getdents64 into the lister's own
/// buffer: no stream, so opening a directory costs the open alone.
class DirHandle {
public:
    /// Takes a directory descriptor over (closing the one held). Returns 0 or, when fd is
    /// negative, errno.
    int adopt(int fd)
    {
        const int error = fd < 0 ? errno : 0;
        m_fd.reset(fd);
        return error;
    }
    int fd() const { return m_fd.get(); }
    explicit operator bool() const { return static_cast<bool>(m_fd); }

private:
    FileDescriptor m_fd;
};

/// Reads one directory whole and sorts it: the files that match a pattern, in listing order,
/// and the subdirectories to walk, in listing order. Reused from directory to directory so
/// that a walk does not allocate per folder.
class DirectoryLister {
public:
    explicit DirectoryLister(const WalkRequest& request);

    /// Lists dir (read to the end, once). Returns 0 or the system's error number. When
    /// mayBeSkipped and dir is one of the request's skipped folders (or holds its marker), the
    /// listing stops, holds nothing and skipped() is true.
    int list(const DirHandle& dir, bool mayBeSkipped);

    /// True when the last list() found a folder to skip.
    bool skipped() const { return m_skipped; }

    /// The listed directory's identity.
    std::uint64_t device() const { return m_device; }
    std::uint64_t inode() const { return m_inode; }

    /// Appends the matching files as the files of directory dirIndex of out and returns the
    /// subdirectories' name ids in out.
    std::vector<std::uint32_t> appendTo(WalkResult& out, std::uint32_t dirIndex) const;

private:
    struct File {
        std::uint32_t Name;
        std::uint32_t PatternMask;
        std::int64_t Size;
        std::uint64_t Device;
        std::uint64_t Inode;
        std::int64_t ModifiedNs;
        bool Link;
    };

    void classify(int dirFd, const char* itemName, unsigned char type, std::uint64_t inode);
    std::uint32_t match(const char* name) const;
    std::uint32_t keep(const char* name);
    std::string_view name(std::uint32_t offset) const { return m_names.data() + offset; }

    std::vector<CompiledWildcard> m_patterns;
    bool m_recursive;
    bool m_wantSizes;
    bool m_wantTimes;
    bool m_noteTextFiles;
    bool m_holdsText = false; ///< the folder listed last holds a caption file
    std::vector<FolderIdentity> m_skippedFolders; ///< sorted
    std::string m_skipMarker;
    bool m_skipped = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::string m_names; ///< the kept names, each ending in a NUL
    std::vector<File> m_files;
    std::vector<std::uint32_t> m_subdirs; ///< offsets into m_names
    std::vector<char> m_buffer; ///< what getdents64 returns
};

} // namespace lumigal
