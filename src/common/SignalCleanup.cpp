// SPDX-License-Identifier: MIT
#include "common/SignalCleanup.h"

#include "common/TempFileRegistry.h"

#include <csignal>
#include <signal.h>

namespace lumigal {

namespace {

// Only async-signal-safe calls: unlink, then the default action of the same signal, which
// SA_RESETHAND has restored and which takes effect once the handler returns.
void removeTemporaryFilesAndEnd(int signal)
{
    tempfiles::unlinkAll();
    ::raise(signal);
}

} // namespace

void installSignalCleanup()
{
    struct sigaction action { };
    action.sa_handler = removeTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        // A signal the caller's parent chose to ignore (nohup, a background job) stays ignored.
        struct sigaction previous { };
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace lumigal
