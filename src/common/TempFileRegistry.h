// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

/// A process-wide record of the temporary files being written, so that a signal handler can
/// remove them. Registering copies the path into a slot (no allocation in the handler); the
/// registry grows with the files being written at once, so that every thread writing one is
/// covered. A path that does not fit (or a file beyond thousands at once) is simply not
/// recorded.
///
/// A file is recorded before it is created and marked created after, so that a handler on one
/// thread can wait for a creation under way on another and then remove its file; once the
/// handler has begun, nothing more is recorded and nothing more may be created.
namespace lumigal::tempfiles {

/// What add returns once the handler has begun: the process is ending, create nothing.
inline constexpr int Refused = -2;

/// Records path (as the current directory resolves it), which the caller is about to create;
/// returns the slot, -1 when not recorded (the file may still be created), or Refused.
int add(std::string_view path) noexcept;

/// Says that the file of the slot returned by add now exists (nothing for a negative slot).
void created(int slot) noexcept;

/// Forgets the slot returned by add (nothing for a negative slot).
void remove(int slot) noexcept;

/// Refuses every later add, waits briefly for the creations under way on other threads, then
/// unlinks every recorded file. Async-signal-safe; for a handler that ends the process.
void unlinkAll() noexcept;

} // namespace lumigal::tempfiles
