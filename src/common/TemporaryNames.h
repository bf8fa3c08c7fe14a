// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

class FolderHandle;

/// The names AtomicFileWriter gives its temporary files: "." + the target's name (cut short
/// when the whole would not fit the file system) + "." + SuffixLength letters or digits.
namespace temporaryNames {

inline constexpr std::size_t SuffixLength = 6;

/// The temporary name of base with suffix (SuffixLength letters or digits).
std::string of(std::string_view base, std::string_view suffix);

/// The part of name that of() took from a target's name, or an empty view when name has not
/// the shape of a temporary name.
std::string_view baseOf(std::string_view name);

/// Removes from folder the regular files whose names are temporary names of the given names
/// (files that a writer puts in that folder), such as a process killed while writing leaves:
/// a name cut short counts only when it is as long as the folder's file system allows. Any
/// other entry stays, and so does anything that is not a regular file; nothing is followed.
/// Returns how many were removed.
std::size_t removeLeftovers(const FolderHandle& folder, std::vector<std::string_view> names);

} // namespace temporaryNames

} // namespace lumigal
