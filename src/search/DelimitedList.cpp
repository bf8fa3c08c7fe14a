// SPDX-License-Identifier: MIT
#include "search/DelimitedList.h"

#include <string_view>

namespace lumigal {

// Turns m_text into m_items and back, each direction replacing what the other side held; with
// empty items off, "a,,b" splits into "a" and "b", which join as "a,b".
void DelimitedList::split()
{
    m_items.clear();
    std::string_view rest = m_text;
    while (true) {
        // Searching for an empty separator would match at 0 and never shorten rest, so the whole
        // text becomes one item instead.
        const auto pos = m_separator.empty() ? std::string_view::npos : rest.find(m_separator);
        const std::string_view item = pos == std::string_view::npos ? rest : rest.substr(0, pos);
        if (!item.empty() || m_allowEmptyItems)
            m_items.emplace_back(item);
        if (pos == std::string_view::npos)
            break;
        rest.remove_prefix(pos + m_separator.size());
    }
}

void DelimitedList::join()
{
    m_text.clear();
    if (m_items.empty())
        return;
    m_text = m_items.front();
    for (std::size_t i = 1; i < m_items.size(); ++i)
        if (!m_items[i].empty() || m_allowEmptyItems)
            m_text += m_separator + m_items[i];
}

} // namespace lumigal
