// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

/// Letter case of ASCII only, the same whatever the process locale: std::tolower follows the
/// locale, which the window sets, and in some locales "I" does not lower to "i". Every byte that
/// is not an ASCII letter, UTF-8 bytes included, stays as it is.
namespace lumigal::ascii {

/// c with an ASCII capital turned into its small letter.
constexpr char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// c with an ASCII small letter turned into its capital.
constexpr char toUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// text with every ASCII capital turned into its small letter.
std::string toLower(std::string_view text);

/// True when a and b are the same but for the case of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// True when text ends with end but for the case of ASCII letters.
bool endsWithIgnoringCase(std::string_view text, std::string_view end);

} // namespace lumigal::ascii
