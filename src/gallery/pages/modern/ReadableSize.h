// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace lumigal {

/// A file size as people read it: "1 byte", "999 bytes", "1.2 KB", "15.0 MB", "120 MB"
/// (units of 1024; one decimal below 100).
std::string readableSize(std::int64_t bytes);

/// readableSize(bytes) appended to out, without a string of its own for the common sizes.
void appendReadableSize(std::string& out, std::int64_t bytes);

} // namespace lumigal
