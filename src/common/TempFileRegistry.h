// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

/// A process-wide record of the temporary files being written, so that a signal handler can
/// remove them. Registering copies the path into a fixed slot (no allocation in the handler);
/// a path that does not fit, or a registry that is full, is simply not recorded.
namespace lumigal::tempfiles {

/// Records path (as the current directory resolves it); returns the slot, or -1 when not
/// recorded.
int add(std::string_view path) noexcept;

/// Forgets the slot returned by add (nothing for -1).
void remove(int slot) noexcept;

/// Unlinks every recorded file. Async-signal-safe.
void unlinkAll() noexcept;

} // namespace lumigal::tempfiles
