// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

namespace lumigal {

/// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files being written (see
/// TempFileRegistry.h) before the process ends by the signal's default action, so the exit
/// status stays 128 + signal and no hidden temporary page or settings file is left behind.
/// A page under a page name is never half-written either way. Call once at start.
void installSignalCleanup();

/// While alive, the calling thread takes none of the signals installSignalCleanup handles, and a
/// thread started meanwhile never takes them. A helper thread that writes files is started so:
/// the handler then runs on the run's own thread, which it stops, and waits for the helper's
/// file creations under way.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

} // namespace lumigal
