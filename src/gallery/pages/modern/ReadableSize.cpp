// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ReadableSize.h"

#include <charconv>
#include <cstdio>
#include <iterator>

namespace lumigal {

namespace {

// Below this size readableSize is worked out in integers, a cell at a time without formatting a
// floating-point number: the products below stay far inside 64 bits.
constexpr std::int64_t ExactSizeLimit = std::int64_t { 1 } << 40;

// quotient / divisor rounded to the nearest whole number, a tie to the even one, as printf rounds.
std::uint64_t roundedQuotient(std::uint64_t quotient, std::uint64_t divisor)
{
    const std::uint64_t whole = quotient / divisor;
    const std::uint64_t twiceRest = quotient % divisor * 2;
    return twiceRest > divisor || (twiceRest == divisor && whole % 2 == 1) ? whole + 1 : whole;
}

constexpr const char* SizeUnits[] = { "KB", "MB", "GB", "TB", "PB", "EB" };

void appendNumber(std::string& out, std::uint64_t number)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// What the floating-point rule of readableSize gives, for 1024 <= bytes < ExactSizeLimit. The
// value is bytes / divisor exactly (a power of two), and it never equals 999.95 or 99.95 (whose
// fifths no power of two divides), so its comparisons with the nearest doubles to those hold
// for the exact numbers as well.
void appendExactReadableSize(std::string& out, std::uint64_t bytes)
{
    std::uint64_t divisor = 1024;
    std::size_t unit = 0;
    while (bytes * 20 > divisor * 19999) {
        divisor *= 1024;
        ++unit;
    }
    if (bytes * 20 < divisor * 1999) {
        const std::uint64_t tenths = roundedQuotient(bytes * 10, divisor);
        appendNumber(out, tenths / 10);
        out += '.';
        out += static_cast<char>('0' + tenths % 10);
    } else {
        appendNumber(out, roundedQuotient(bytes, divisor));
    }
    out += ' ';
    out += SizeUnits[unit];
}

} // namespace

std::string readableSize(std::int64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < ExactSizeLimit) {
        std::string text;
        appendExactReadableSize(text, static_cast<std::uint64_t>(bytes));
        return text;
    }
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // Rounded as shown, so that 1023.96 KB reads "1.0 MB" and not "1024.0 KB".
    while (value >= 999.95 && unit + 1 < std::size(SizeUnits)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 99.95 ? "%.1f %s" : "%.0f %s", value, SizeUnits[unit]);
    return text;
}

void appendReadableSize(std::string& out, std::int64_t bytes)
{
    if (bytes >= 1024 && bytes < ExactSizeLimit)
        appendExactReadableSize(out, static_cast<std::uint64_t>(bytes));
    else
        out += readableSize(bytes);
}

} // namespace lumigal
