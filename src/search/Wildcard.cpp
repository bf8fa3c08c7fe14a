// SPDX-License-Identifier: MIT
#include "search/Wildcard.h"

namespace lumigal {

namespace {
unsigned char foldAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
} // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative matcher with one backtrack point: linear in practice, no recursion.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldAscii(pattern[p]) == foldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

CompiledWildcard::CompiledWildcard(std::string pattern)
    : m_pattern(std::move(pattern))
{
    m_suffixOnly = m_pattern.size() > 1 && m_pattern[0] == '*' && m_pattern.find_first_of("*?", 1) == std::string::npos;
    if (m_suffixOnly)
        m_pattern = listingKey(std::string_view(m_pattern).substr(1));
}

bool CompiledWildcard::matches(std::string_view name) const
{
    if (!m_suffixOnly)
        return wildcardMatch(m_pattern, name);
    if (name.size() < m_pattern.size())
        return false;
    const std::string_view tail = name.substr(name.size() - m_pattern.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (foldAscii(tail[i]) != static_cast<unsigned char>(m_pattern[i]))
            return false;
    return true;
}

std::string listingKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(foldAscii(c));
    return key;
}

bool listingOrderLess(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char fa = foldAscii(a[i]), fb = foldAscii(b[i]);
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // same when folded: raw bytes decide ("A" before "a")
}

} // namespace lumigal
