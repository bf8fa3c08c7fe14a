// SPDX-License-Identifier: MIT
#pragma once

#include "search/WalkResult.h"

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// A folder's identity: device and inode.
struct FolderIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    auto operator<=>(const FolderIdentity&) const = default;
};

/// What a walk looks for.
struct WalkRequest {
    std::vector<std::string> Patterns; ///< at most 16
    bool Recursive = true;
    /// false: a file the listing reports as a regular file is not looked up; its Size stays
    /// -1 and its identity is the listing's inode on its folder's device.
    bool WantSizes = true;
    /// true: every file is looked up, and its modification time kept in WalkResult::Times.
    bool WantTimes = false;
    /// true: each folder notes whether it holds a caption file (a name ending in ".txt") in
    /// WalkDir::HoldsText. Free: every name is seen while the folder is listed anyway.
    bool NoteTextFiles = false;
    /// Folders never entered, by identity: found however they are named, also through a link
    /// or a mount. The start directory itself is always walked.
    std::vector<FolderIdentity> Skipped;
    /// When not empty: a folder that holds a file of this name is not entered (the start
    /// directory excepted). Free: the name is seen while the folder is listed anyway.
    std::string SkipMarker;
    /// Threads that list folders: 0 chooses by the cores available (at most two), 1 walks in
    /// the calling thread alone. The result is the same whatever the number.
    unsigned Threads = 0;
};

/// Walks the directory startDir (absolute, or relative to the current directory, reached as its
/// path says) and its subdirectories when recursive, listing each directory once and keeping
/// the files that match any of the patterns. Below startDir every folder is opened relative to
/// its parent's descriptor: the current directory is never changed, so walks may run in several
/// threads at once. Hidden directories, links to directories and the skipped folders are not
/// entered. Each thread of the walk holds at most two directories open at a time (the calling
/// thread one more while threads share the walk) and needs no stack per level, so any depth
/// works. Throws IoError, naming the directory below displayRoot, when it or a subdirectory
/// cannot be read.
WalkResult walkDirectory(const std::string& startDir, const WalkRequest& request, const std::string& displayRoot);

} // namespace lumigal
