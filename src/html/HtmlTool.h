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

/// A link target for src, href or BACKGROUND: "%", "#" and "?" are percent-encoded so that the
/// link finds the file, then it is escaped like a name.
std::string escapeUrl(std::string_view utf8);

/// EscapeName (url false) or EscapeUrl (url true) appended to out.
void appendEscaped(std::string& out, std::string_view utf8, bool url);

} // namespace lumigal
