#include "search/Wildcard.h"

namespace lumigal {

namespace {
unsigned char FoldAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative matcher with one backtrack point: linear in practice, no recursion.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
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
        m_pattern = ListingKey(std::string_view(m_pattern).substr(1));
}

bool CompiledWildcard::Matches(std::string_view name) const
{
    if (!m_suffixOnly)
        return WildcardMatch(m_pattern, name);
    if (name.size() < m_pattern.size())
        return false;
    const std::string_view tail = name.substr(name.size() - m_pattern.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (FoldAscii(tail[i]) != static_cast<unsigned char>(m_pattern[i]))
            return false;
    return true;
}

std::string ListingKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(FoldAscii(c));
    return key;
}

bool ListingOrderLess(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char fa = FoldAscii(a[i]), fb = FoldAscii(b[i]);
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // same when folded: raw bytes decide ("A" before "a")
}

} // namespace lumigal
