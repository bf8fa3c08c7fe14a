// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// How the values of the settings file are read: the rules of the profile format plus the
/// text encoding of the file (UTF-8, with a fallback for values written by older tools).
namespace lumigal::ini {

/// Blanks of the profile format: space, tab and a stray carriage return.
inline constexpr std::string_view Blanks = " \t\r";
bool isBlank(char c);

/// The most characters a text value delivers; the rest is cut off.
inline constexpr std::size_t MaxValueChars = 1023;

/// A raw value without blanks at both ends and then without a pair of enclosing double or
/// single quotation marks.
std::string_view unquoted(std::string_view raw);

/// A raw value as a text: unquoted(), converted from Windows-1252 when it is not valid UTF-8,
/// and cut to MaxValueChars characters.
std::string textValue(std::string_view raw);

/// A text value as a number: an optional sign and decimal digits, hexadecimal digits after "$",
/// or after "0x"/"0X" when the text is longer than two characters; blanks before it are
/// skipped. Anything else, and any number that does not fit a signed 32-bit integer, gives no
/// value.
std::optional<std::int32_t> numberValue(std::string_view text);

/// A value as it can be written on one line: carriage returns, line feeds and NUL bytes become
/// blanks, so that a value can never start a new key or section.
std::string oneLineValue(std::string_view value);

} // namespace lumigal::ini
