// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

/// Letter case and classes of ASCII only, the same whatever the process locale: std::tolower
/// and std::isalpha follow the locale, which the window sets, and in some locales "I" does not
/// lower to "i". Every byte that is not an ASCII letter, UTF-8 bytes included, stays as it is
/// and is of no class.
namespace lumigal::ascii {

/// The white space of ASCII: space, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr std::string_view Whitespace = " \t\n\v\f\r";

/// True for "0" to "9".
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// True for "A" to "Z" and "a" to "z".
constexpr bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// True for an ASCII letter or digit.
constexpr bool isLetterOrDigit(char c)
{
    return isLetter(c) || isDigit(c);
}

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

/// text without the bytes of blanks at either end.
std::string_view trimmed(std::string_view text, std::string_view blanks = Whitespace);

} // namespace lumigal::ascii
