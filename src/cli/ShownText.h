// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lumigal::cli {

/// A message, file name or path as the front end prints it: every control character becomes
/// "\x" and two hex digits per byte, so that a name cannot move the cursor, retitle the
/// terminal or hide a line. Control characters are C0 (tab and line feed among them), DEL, C1
/// (U+0080 to U+009F, as their two UTF-8 bytes) and a byte 0x80 to 0x9F that is not part of
/// UTF-8, which an 8-bit terminal takes for C1. Everything else, a backslash included, stays
/// as it is, so a text without control characters prints unchanged.
std::string shownText(std::string_view text);

} // namespace lumigal::cli
