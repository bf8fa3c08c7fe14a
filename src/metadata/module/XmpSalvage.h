// SPDX-License-Identifier: MIT
#pragma once

#include <exiv2/exiv2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace lumigal::metadata {

/// What can still be read of an XMP packet the toolkit refused whole: the toolkit stops at the
/// first property it cannot take (one holding both an rdf:Bag and an rdf:Seq, as some photo
/// managers write) and gives nothing at all. Each property that may be one of those asked for
/// (of a local name among names, "title" for "Xmp.dc.title", in any namespace), and the
/// properties written as attributes of each description, are parsed again on their own, with the
/// namespaces declared around them; what parses is added to found. Parses a few dozen small
/// packets at most. Call within an XmpUse.
void salvageXmp(const std::string& packet, Exiv2::XmpData& found, const std::vector<std::string_view>& names);

} // namespace lumigal::metadata
