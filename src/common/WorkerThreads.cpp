// SPDX-License-Identifier: MIT
#include "common/WorkerThreads.h"

#include <atomic>
#include <sched.h>

namespace lumigal {

namespace {

std::atomic<threads::StartHook> startHook = nullptr;

} // namespace

unsigned usableCores() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // Reached when the affinity call fails, as it does when the kernel's mask is larger than
    // cpu_set_t; hardware_concurrency may itself return 0.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

namespace threads {

void setStartHook(StartHook hook) noexcept
{
    startHook = hook;
}

bool startAllowed() noexcept
{
    // Loaded once, so the null test and the call use the same pointer.
    const StartHook hook = startHook;
    return !hook || hook();
}

} // namespace threads

} // namespace lumigal
