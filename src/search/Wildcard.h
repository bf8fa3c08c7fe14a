// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lumigal {

/// Matches a whole file name against a pattern of "*" (any run of characters) and "?" (one
/// character); ASCII letters compare without regard to case, every other byte as it is.
bool wildcardMatch(std::string_view pattern, std::string_view name);

/// A pattern prepared for matching many names: the common "*.ext" form is a plain suffix test.
class CompiledWildcard {
public:
    CompiledWildcard(std::string pattern); // implicit: built from a list of patterns
    bool matches(std::string_view name) const;

private:
    std::string m_pattern;
    bool m_suffixOnly = false;
};

/// Orders names as the listing of a directory returns them: ASCII letters folded to upper
/// case, ties broken by the raw bytes.
bool listingOrderLess(std::string_view a, std::string_view b);

} // namespace lumigal
