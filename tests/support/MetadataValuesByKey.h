// SPDX-License-Identifier: MIT
#pragma once

#include "metadata/MetadataFieldTable.h"
#include "metadata/MetadataValues.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumigal::test {

/// Values of keys of the table of fields, given by key.
using ValuesByKey = std::vector<std::pair<std::string, std::string>>;

/// The values of the table's keys that byKey gives ({ { "Xmp.dc.title", "Harbour" } }), the
/// others empty, as the metadata module would give them. Throws std::invalid_argument for a key
/// the table does not name.
inline MetadataValues metadataValues(const ValuesByKey& byKey)
{
    MetadataValueViews values {};
    for (const auto& [key, value] : byKey) {
        const std::optional<std::size_t> at = metadataKeyIndex(key);
        if (!at)
            throw std::invalid_argument("the table names no key " + key);
        values[*at] = value;
    }
    return MetadataValues(values);
}

} // namespace lumigal::test
