#pragma once

#include <string_view>

namespace lumigal {

/// Matches a whole file name against a pattern of "*" (any run of characters) and "?" (one
/// character); ASCII letters compare without regard to case, every other byte as it is.
bool WildcardMatch(std::string_view pattern, std::string_view name);

/// Orders names as the listing of a directory returns them: ASCII letters folded to upper
/// case, ties broken by the raw bytes.
bool ListingOrderLess(std::string_view a, std::string_view b);

} // namespace lumigal
