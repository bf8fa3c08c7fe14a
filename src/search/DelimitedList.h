// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace lumigal {

/// Cuts a string into items at a separator and joins items back into a string.
class DelimitedList {
public:
    std::string BreakString;
    std::string BaseString;
    bool AllowEmptyString = false;
    std::vector<std::string> StringList;

    /// BaseString into StringList. An empty BreakString is never found.
    void split();
    /// StringList into BaseString. The first item is kept even when empty.
    void join();
};

} // namespace lumigal
