// SPDX-License-Identifier: MIT
#include "common/SignalCleanup.h"

#include "common/TempFileRegistry.h"

#include <csignal>
#include <pthread.h>
#include <signal.h>

namespace lumigal {

namespace {

constexpr int CleanedSignals[] = { SIGINT, SIGTERM, SIGHUP };

// Only async-signal-safe calls: unlink, then the default action of the same signal. The handler
// stays in place until the files are gone: were it reset on entry (SA_RESETHAND), a second copy
// of the signal sent at once (timeout and service managers send to the process, then to its
// group) could end the process in the moment before the handler blocks it, leaving the files.
// While the handler runs, all three signals are blocked; the one raised here is delivered with
// the default action as soon as the handler returns.
void removeTemporaryFilesAndEnd(int signal)
{
    tempfiles::unlinkAll();
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

} // namespace

void installSignalCleanup()
{
    struct sigaction action { };
    action.sa_handler = removeTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : CleanedSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : CleanedSignals) {
        // A signal the caller's parent chose to ignore (nohup, a background job) stays ignored.
        struct sigaction previous { };
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

CleanupSignalsBlocked::CleanupSignalsBlocked()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : CleanedSignals)
        sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked()
{
    // A signal that came meanwhile is taken now, by this thread.
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace lumigal
