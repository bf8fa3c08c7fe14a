// SPDX-License-Identifier: MIT
#include "cli/OptionSuggestion.h"

#include <algorithm>
#include <vector>

namespace lumigal::cli {

// Finds the name that a mistyped word comes closest to. nearestName measures the word against each
// candidate with editDistance and keeps the smallest distance that lies within a limit set by the
// candidate's length. Letters are compared byte by byte, case included, and nothing is kept
// between calls.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // Three rows of the distance table: the swap of two neighbours looks two rows back.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> beforeLast(width), last(width), row(width);
    for (std::size_t j = 0; j < width; ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j < width; ++j) {
            const std::size_t replace = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({ last[j] + 1, row[j - 1] + 1, last[j - 1] + replace });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], beforeLast[j - 2] + 1);
        }
        // Moves the rows up by one without copying: last becomes beforeLast, the new row becomes
        // last, and the oldest is reused as scratch space.
        std::swap(beforeLast, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::string nearestName(std::string_view typed, std::span<const std::string> names)
{
    const std::string* nearest = nullptr;
    std::size_t best = 0;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(typed, name);
        // The limit depends on the candidate, not on what was typed: "style" allows 5 / 3 = 1
        // edit, "thumbnails" 10 / 3 = 3.
        if (distance > std::max<std::size_t>(1, name.size() / 3))
            continue;
        if (!nearest || distance < best) {
            nearest = &name;
            best = distance;
        }
    }
    return nearest ? *nearest : std::string();
}

} // namespace lumigal::cli
