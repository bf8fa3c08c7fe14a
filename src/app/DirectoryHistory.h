// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"

#include <array>
#include <cstddef>
#include <string>
#include <tuple>

namespace lumigal::app {

/// How many directories the history keeps, as the settings file stores them.
inline constexpr std::size_t HistorySize = std::tuple_size_v<DirHistory>;

/// What the history menu shows when it opens: one caption per entry (an item is visible
/// exactly when its caption is not empty) and the caption of the last item.
struct HistoryMenuView {
    std::array<std::string, HistorySize> EntryCaptions;
    std::string LastItemCaption;
};

inline constexpr const char* HistoryHeading = "Dir History:";
inline constexpr const char* ClearHistoryCaption = "Clear history";
inline constexpr const char* NoHistoryCaption = "No history entry";

/// The ten most recent image directories of "Create file", entry 0 the most recent. Entries
/// are never compared with the disk.
class DirectoryHistory {
public:
    const DirHistory& entries() const { return m_entries; }
    void setEntries(const DirHistory& entries) { m_entries = entries; }

    /// Adds dir in front unless an entry equals it exactly (letter case counts); an existing
    /// entry keeps its place. A new one shifts every entry down and drops the last.
    void recordDirectory(const std::string& dir);

    /// Empties all ten entries.
    void clear();

    /// The menu's captions for the current entries. The last item reads "No history entry"
    /// when the first entry is empty, even when later ones are not.
    HistoryMenuView menuView() const;

private:
    DirHistory m_entries;
};

} // namespace lumigal::app
