// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumigal::cli {

/// The number of edits that turn a into b: a letter inserted, deleted, replaced, or two
/// neighbouring letters swapped ("stlye" is one edit from "style").
std::size_t editDistance(std::string_view a, std::string_view b);

/// The name among names nearest to typed, the first of equally near ones, or an empty string
/// when none is close enough to be a slip of the keyboard (at most a third of its letters,
/// and at least one, edited).
std::string nearestName(std::string_view typed, std::span<const std::string> names);

} // namespace lumigal::cli
