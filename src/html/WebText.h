// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

/// Escaping for pages written in UTF-8 (the modern page style). Input is UTF-8; a byte that is
/// not part of valid UTF-8 counts as a Windows-1252 byte, so that every name shows as something
/// readable and the page stays valid UTF-8.
namespace lumigal::web {

/// Text for an element's content or a quoted attribute value: "&", "<", ">", '"' and "'" become
/// references, control characters become U+FFFD; everything else stays as UTF-8.
std::string text(std::string_view utf8);

/// A relative link target (src, href, CSS url()): every byte of the name except ASCII letters,
/// digits, "-", ".", "_", "~" and the separator "/" is percent-encoded, so that the link finds the
/// file byte for byte and the result is plain ASCII, safe in any attribute or CSS string.
std::string url(std::string_view path);

/// True when url(path) is path itself (ASCII letters, digits, "-", ".", "_", "~" and "/" only);
/// text(path) is then path itself too.
bool isPlainUrl(std::string_view path);

/// text(utf8) appended to out.
void appendText(std::string& out, std::string_view utf8);

/// url(path) appended to out.
void appendUrl(std::string& out, std::string_view path);

/// A quoted CSS string: every ASCII character other than a letter, a digit or a blank becomes a
/// CSS escape, so that no text can end the string, the rule or the style element.
std::string cssString(std::string_view utf8);

} // namespace lumigal::web
