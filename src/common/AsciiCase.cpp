// SPDX-License-Identifier: MIT
#include "common/AsciiCase.h"

#include <algorithm>

namespace lumigal::ascii {

// Copies, compares and trims text byte by byte with the ASCII rules of the header, so the results
// do not depend on the locale.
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
    // The size test comes first because the subtraction would wrap around for a shorter text.
    return text.size() >= end.size() && equalsIgnoringCase(text.substr(text.size() - end.size()), end);
}

std::string_view trimmed(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // For "  ab " the first kept byte is 2 and the last 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace lumigal::ascii
