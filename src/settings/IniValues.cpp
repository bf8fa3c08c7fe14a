// SPDX-License-Identifier: MIT
#include "settings/IniValues.h"

#include "common/AsciiCase.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <limits>

namespace lumigal::ini {

namespace {

// The first count characters of valid UTF-8 text.
std::string_view firstChars(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    // Steps by whole characters, so the cut never falls inside a multi-byte sequence.
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += decodeUtf8(text.substr(pos)).Length;
    return text.substr(0, pos);
}

// Serves both bases: magnitude turns away the letters in base 10 by comparing the digit with the
// base. -1 marks any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits in base 10 or 16 up to the end of text; nothing when there are none, when another
// character follows, or when the magnitude exceeds limit.
std::optional<std::int64_t> magnitude(std::string_view digits, int base, std::int64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checking after each digit keeps value at or below limit before the next multiplication,
        // so 64 bits cannot overflow however many digits follow.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

bool isBlank(char c)
{
    return Blanks.find(c) != std::string_view::npos;
}

std::string_view unquoted(std::string_view raw)
{
    std::string_view text = ascii::trimmed(raw, Blanks);
    // The size check keeps a lone quotation mark from pairing with itself. Only one pair goes, and
    // blanks inside it stay.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text.remove_prefix(1);
        text.remove_suffix(1);
    }
    return text;
}

std::string textValue(std::string_view raw)
{
    const std::string_view text = unquoted(raw);
    // The whole value is tested before it is cut, so a single invalid byte, even beyond the limit,
    // makes all of it read as Windows-1252.
    if (isValidUtf8(text))
        return std::string(firstChars(text, MaxValueChars));
    // Every byte of Windows-1252 text is one character.
    return windows1252ToUtf8(text.substr(0, MaxValueChars));
}

std::optional<std::int32_t> numberValue(std::string_view text)
{
    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    std::optional<std::int64_t> value;
    if (!text.empty() && text.front() == '$') {
        // Hexadecimal takes no sign and does not wrap: "$1F" gives 31, "$FFFFFFFF" gives no value
        // rather than -1.
        value = magnitude(text.substr(1), 16, maxValue);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = magnitude(text.substr(2), 16, maxValue);
    } else {
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
        // Negating in 64 bits keeps that lowest value representable. A sign alone leaves no digits
        // and gives no value.
        value = magnitude(text, 10, negative ? maxValue + 1 : maxValue);
        if (value && negative)
            value = -*value;
    }
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::string oneLineValue(std::string_view value)
{
    std::string out(value);
    // Replaces byte for byte, so the length stays and a CR LF pair becomes two blanks.
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return out;
}

} // namespace lumigal::ini
