// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumigal::metadata {

/// A namespace as an XMP packet declares it: its prefix and its URI.
using XmpNamespace = std::pair<std::string, std::string>;

/// An upper bound of the nodes the toolkit makes of an XML text: its elements (each has a
/// "<") and attributes (each has a "="), counted without parsing.
std::size_t xmlItemCount(std::string_view text);

/// Adds the namespaces text declares ("xmlns:dc=\"...\"", and "xmlns=\"...\"" as the toolkit's
/// "_dflt_"), each as often as declared, to found.
void addDeclaredNamespaces(std::string_view text, std::vector<XmpNamespace>& found);

/// The bytes of an ImageMagick raw profile ("\nexif\n   1234\n4578 6966..."): its hex digits
/// after the length line, two to a byte.
std::string rawProfileBytes(std::string_view text);

/// The zlib stream compressed inflated, as long as it inflates to at most limit bytes; nothing
/// for a longer or damaged one (which the library does not parse either).
std::optional<std::string> inflated(std::string_view compressed, std::size_t limit);

} // namespace lumigal::metadata
