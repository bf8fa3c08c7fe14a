// SPDX-License-Identifier: MIT
#include "common/AsciiCase.h"

#include <algorithm>

namespace lumigal::ascii {

// Applies the header's one-character toLower across whole strings; the suffix test hands its tail
// to the equality test.
std::string toLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = toLower(c);
    return lower;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return toLower(x) == toLower(y); });
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end)
{
    // The size test must come first: for a shorter text the subtraction would wrap and substr
    // would throw.
    return text.size() >= end.size() && equalsIgnoringCase(text.substr(text.size() - end.size()), end);
}

} // namespace lumigal::ascii
