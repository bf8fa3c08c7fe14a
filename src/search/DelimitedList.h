// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumigal {

/// Cuts a text into items at a separator and joins items back into a text.
class DelimitedList {
public:
    /// What stands between two items; empty at first. An empty separator is never found.
    const std::string& separator() const { return m_separator; }
    void setSeparator(std::string separator) { m_separator = std::move(separator); }

    /// Whether empty items count: kept by split() and joined by join(); false at first.
    bool allowEmptyItems() const { return m_allowEmptyItems; }
    void setAllowEmptyItems(bool allow) { m_allowEmptyItems = allow; }

    /// The whole text: what split() cuts, what join() makes.
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

    /// The items: what split() makes, what join() joins.
    const std::vector<std::string>& items() const { return m_items; }
    void setItems(std::vector<std::string> items) { m_items = std::move(items); }

    /// text() into items().
    void split();
    /// items() into text(). The first item is kept even when empty.
    void join();

private:
    std::string m_separator;
    bool m_allowEmptyItems = false;
    std::string m_text;
    std::vector<std::string> m_items;
};

} // namespace lumigal
