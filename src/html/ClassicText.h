// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lumigal {

/// Typed text for a page: the markup characters, DEL and every character above ASCII become
/// character references (named where the table has a name, "&#N;" otherwise); everything else
/// stays. The result is plain ASCII. Input is UTF-8; a byte that is not valid UTF-8 counts as a
/// Windows-1252 byte.
std::string encodeHtml(std::string_view utf8);

/// The replacement of one Windows-1252 byte, or nullptr when the byte is copied unchanged.
const char* htmlReference(unsigned char byte);

/// A file name, path or font face as page text: "&", "<", ">" and '"' become references, then
/// the text is converted to the page's code page.
std::string escapeName(std::string_view utf8);

/// A whole link target for src, href or BACKGROUND, so that the link finds the file: "%", "#",
/// "?", "\", control bytes, blanks at either end, bytes that are not valid UTF-8 and the UTF-8
/// bytes of the C1 controls U+0080 to U+009F are percent-encoded (each as its own byte), then
/// it is escaped like a name. A relative path whose first segment holds a ":" gets "./" in
/// front, so it is never read as a scheme. A blank inside the path stays as it is.
std::string escapeUrl(std::string_view utf8);

/// escapeName (url false) or escapeUrl (url true) of utf8, appended to out.
void appendEscaped(std::string& out, std::string_view utf8, bool url);

/// The link prefix + path appended to out, escaped as one link by escapeUrl's rules. The prefix
/// (a scheme and folder such as "file:///pics/", or empty) is taken as the link's start, so the
/// "./" rule applies only without one.
void appendUrl(std::string& out, std::string_view prefix, std::string_view path);

/// prefix escaped as appendUrl escapes it at the start of a link whose path is not empty:
/// appendUrl(out, prefix, path) appends this, then the path's own part.
std::string escapeUrlPrefix(std::string_view prefix);

/// True when path is written as it is both as a name (escapeName) and as the path of a link
/// (appendUrl, after a prefix that is not empty when afterPrefix): nothing in it needs escaping,
/// no blank ends it and, without a prefix, it looks like no scheme. Most names are plain ASCII,
/// so a page of many images can skip their escaping. False for an empty path.
bool isPlainLinkPath(std::string_view path, bool afterPrefix);

} // namespace lumigal
