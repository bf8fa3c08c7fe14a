// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>

namespace lumigal::test {

/// The text of a page from its lines, each ended by a line feed, as the modern pages end them.
inline std::string lfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

/// The same with carriage return and line feed, as the classic pages end them.
inline std::string crlfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace lumigal::test
