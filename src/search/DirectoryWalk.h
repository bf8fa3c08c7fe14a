#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// A file that matched at least one pattern.
struct WalkFile {
    std::uint32_t Dir = 0; ///< index into WalkResult::Dirs
    std::uint32_t PatternMask = 0; ///< bit i set: matches pattern i
    std::string Name;
    std::int64_t Size = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
};

/// One listing of a tree: its directories in pre-order, and the matching files of each
/// directory in listing order, grouped by directory in that same pre-order.
struct WalkResult {
    std::vector<std::string> Dirs; ///< paths relative to the start ("" for the start itself)
    std::vector<WalkFile> Files;
};

/// Walks the current directory (and its subdirectories when recursive), listing each directory
/// once and keeping the files that match any of up to 32 patterns. Hidden directories and links
/// to directories are not entered. Throws IoError, naming the directory below displayRoot, when
/// a subdirectory cannot be read; the current directory is then that subdirectory's parent.
/// A subdirectory whose absolute path (displayRoot joined with its path) is in skipped is not
/// entered either.
WalkResult walkCurrentDirectory(const std::vector<std::string>& patterns, bool recursive,
    const std::string& displayRoot, const std::vector<std::string>& skipped = {});

} // namespace lumigal
