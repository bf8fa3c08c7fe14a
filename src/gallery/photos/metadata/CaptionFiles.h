// SPDX-License-Identifier: MIT
#pragma once

#include "search/FileSearch.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lumigal {

/// Which caption files ("*.txt") the folders of a run's photos hold, each folder listed once:
/// a run then opens only the caption files that are there, instead of trying one per photo.
class CaptionFiles {
public:
    /// Lists the folder of every photo search found.
    static CaptionFiles list(const FileSearch& search);

    /// False when the folder of the file at path was listed and holds nothing of that name;
    /// true when it does, or when its folder could not be listed. Safe from several threads.
    bool mayExist(std::string_view path) const;
    /// False when the folder at path (without a "/" at its end) was listed and holds no caption
    /// file at all: its photos need no look each.
    bool mayHoldAny(std::string_view folder) const;

private:
    /// Per folder path (up to its last "/"): the names of its caption files; none when the
    /// folder could not be listed.
    std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>> m_folders;
};

} // namespace lumigal
