// SPDX-License-Identifier: MIT
#include "search/Wildcard.h"

#include "common/AsciiCase.h"

namespace lumigal {

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative matcher with one backtrack point: linear in practice, no recursion.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a "*" in the name cannot use up the pattern's
        // star as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii::toUpper(pattern[p]) == ascii::toUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the latest star take one more character and retries what follows it: "*ab" on
            // "aab" fails at the second "a", then matches from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which match nothing, may remain: "a*" matches "a", "a?"
    // does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

CompiledWildcard::CompiledWildcard(std::string pattern)
    : m_pattern(std::move(pattern))
{
    // "*.jpg" is kept as ".jpg"; "*" alone and "*.j?g" stay whole for wildcardMatch.
    m_suffixOnly = m_pattern.size() > 1 && m_pattern[0] == '*' && m_pattern.find_first_of("*?", 1) == std::string::npos;
    if (m_suffixOnly)
        m_pattern.erase(0, 1);
}

bool CompiledWildcard::matches(std::string_view name) const
{
    if (!m_suffixOnly)
        return wildcardMatch(m_pattern, name);
    return ascii::endsWithIgnoringCase(name, m_pattern);
}

bool listingOrderLess(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        // Folded to upper case: "_" sorts after the letters.
        const auto fa = static_cast<unsigned char>(ascii::toUpper(a[i]));
        // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const auto fb = static_cast<unsigned char>(ascii::toUpper(b[i]));
        if (fa != fb)
            return fa < fb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // same when folded: raw bytes decide ("A" before "a")
}

} // namespace lumigal
