// SPDX-License-Identifier: MIT
#pragma once

namespace lumigal {

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files being written (see
/// TempFileRegistry.h) before the process ends by the signal's default action, so the exit
/// status stays 128 + signal and no hidden temporary page or settings file is left behind.
/// A page under a page name is never half-written either way. Call once at start.
void installSignalCleanup();

} // namespace lumigal
