// SPDX-License-Identifier: MIT
#pragma once

#include "metadata/MetadataFieldTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal {

/// The values of every key of the table of fields, in the order of MetadataKeys, as the metadata
/// module gives them (empty for a key the photo holds nothing under), the texts kept elsewhere.
using MetadataValueViews = std::array<std::string_view, MetadataKeyCount>;

/// The same, held: in one text, so that the values of a photo cost one allocation, however many
/// keys the table names.
class MetadataValues {
public:
    /// No values.
    MetadataValues() = default;

    /// A copy of views.
    explicit MetadataValues(const MetadataValueViews& views)
    {
        std::size_t size = 0;
        for (const std::string_view value : views)
            size += value.size();
        m_text.reserve(size);
        for (std::size_t k = 0; k < MetadataKeyCount; ++k) {
            m_text += views[k];
            m_ends[k] = static_cast<std::uint32_t>(m_text.size());
        }
    }

    /// The value of the key at k among MetadataKeys.
    std::string_view operator[](std::size_t k) const
    {
        const std::uint32_t begin = k == 0 ? 0 : m_ends[k - 1];
        return std::string_view(m_text).substr(begin, m_ends[k] - begin);
    }

    /// Views of every value, valid as long as this is and stays unchanged.
    MetadataValueViews views() const
    {
        MetadataValueViews views;
        for (std::size_t k = 0; k < MetadataKeyCount; ++k)
            views[k] = (*this)[k];
        return views;
    }

    bool operator==(const MetadataValues&) const = default;

private:
    std::string m_text; ///< every value, one after the other
    std::array<std::uint32_t, MetadataKeyCount> m_ends {}; ///< where each value ends in m_text
};

} // namespace lumigal
