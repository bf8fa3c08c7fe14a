// SPDX-License-Identifier: MIT
#include "common/FileBytes.h"

#include <cerrno>
#include <cstdint>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace lumigal {

namespace {

// File systems on a local disk or in memory, where a mapped file's pages stay readable: a file
// replaced by a rename keeps its old pages for whoever mapped it. Elsewhere (NFS, SMB, FUSE) a
// file changed on the server can make a mapped page unreadable, which would end the process.
bool mapsSafely(int fd)
{
    struct statfs info { };
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: // a container's layers on its host's disk
    case 0x2FC12FC1u: // ZFS
    case 0xCA451A4Eu: // bcachefs
        return true;
    default:
        return false;
    }
}

} // namespace

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void FileBytes::release() noexcept
{
    if (m_mapped)
        ::munmap(m_data, m_size);
    else
        delete[] m_data;
    m_data = nullptr;
}

std::optional<FileBytes> FileBytes::read(int fd, std::size_t size, Way way)
{
    FileBytes bytes;
    if (way == Way::MapWhereSafe && size > 0 && mapsSafely(fd)) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        // A page past the file's end cannot be read: a file shorter than asked is read (and
        // found short) below instead.
        struct stat info { };
        if (mapped != MAP_FAILED && (::fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) < size)) {
            ::munmap(mapped, size);
            mapped = MAP_FAILED;
        }
        if (mapped != MAP_FAILED) {
            bytes.m_data = static_cast<char*>(mapped);
            bytes.m_size = size;
            bytes.m_mapped = true;
            return bytes;
        }
    }
    // Not filled first: every byte is read over.
    bytes.m_data = new char[size == 0 ? 1 : size];
    bytes.m_size = size;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.m_data + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace lumigal
