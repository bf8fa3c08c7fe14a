// SPDX-License-Identifier: MIT
#include "app/DirectoryHistory.h"

#include <algorithm>

namespace lumigal::app {

// Keeps directories newest first in a fixed array whose unused slots are empty strings, so an
// empty dir matches a free slot and is not recorded.
void DirectoryHistory::recordDirectory(const std::string& dir)
{
    if (std::find(m_entries.begin(), m_entries.end(), dir) != m_entries.end())
        return;
    // Moving from the back keeps overlapping entries from being overwritten before they are
    // copied.
    std::move_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
    m_entries.front() = dir;
}

void DirectoryHistory::clear()
{
    m_entries.fill(std::string());
}

HistoryMenuView DirectoryHistory::menuView() const
{
    HistoryMenuView view;
    view.EntryCaptions = m_entries;
    view.LastItemCaption = m_entries.front().empty() ? NoHistoryCaption : ClearHistoryCaption;
    return view;
}

} // namespace lumigal::app
