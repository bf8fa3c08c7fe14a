// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal {

/// An open folder, through which the files and folders below it are reached one name at a
/// time without following a symbolic link: a link planted anywhere below it (a subfolder that
/// leads elsewhere) can never redirect a write. Only the folder's own path, as the user gave
/// it, is resolved as a path. Moved, never copied; closed with the object.
class FolderHandle {
public:
    FolderHandle() = default;

    /// Opens the folder at path (absolute, or relative to the current directory) as its path
    /// says, links on the way included; with create, the missing folders on the way are made
    /// first. Messages name the folder as shownAs (path when empty). Throws IoError "Cannot open
    /// the folder "<path>": <reason>" (or "create") when it is missing or not a folder.
    static FolderHandle open(const std::string& path, bool create, const std::string& shownAs = {});

    /// Opens the folder at relativePath below this one, a component at a time and never through a
    /// link; with create, missing components are made. Empty and "." components are skipped, so
    /// an empty path gives this folder again. Throws IoError naming the component's path when it
    /// is a symbolic link, not a folder, "..", or cannot be made or opened.
    FolderHandle subfolder(std::string_view relativePath, bool create) const;

    /// Like subfolder without create, but a missing component gives a closed handle instead of
    /// an error: nothing lies there yet.
    FolderHandle findSubfolder(std::string_view relativePath) const;

    /// The descriptor, for the *at() calls relative to this folder; -1 when closed.
    int fd() const { return m_fd.get(); }
    explicit operator bool() const { return static_cast<bool>(m_fd); }
    /// The folder's path as messages name it.
    const std::string& path() const { return m_path; }
    /// path() + "/" + relative.
    std::string pathOf(std::string_view relative) const;

    /// The folder's identity (device and inode), to tell whether two names are one folder.
    std::uint64_t device() const { return m_device; }
    std::uint64_t inode() const { return m_inode; }

private:
    FolderHandle(FileDescriptor fd, std::string path);
    FolderHandle descend(std::string_view relativePath, bool create, bool missingIsError) const;

    FileDescriptor m_fd;
    std::string m_path;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace lumigal
