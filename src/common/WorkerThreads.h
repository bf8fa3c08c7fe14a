// SPDX-License-Identifier: MIT
// How many threads a run may keep busy, and starting them so that a thread the system cannot
// give never ends the run.
#pragma once

#include <exception>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace lumigal {

/// The processors this process may run on (its affinity, which taskset, cgroups and container
/// limits narrow), at least 1; the count of the machine's processors when the system does not
/// say.
unsigned usableCores() noexcept;

namespace threads {

/// Asked before each thread is started; false refuses that start as a system at its limit of
/// threads would. For tests; nullptr (the default) allows every start.
using StartHook = bool (*)();

/// Sets the hook that every later start asks (see StartHook).
void setStartHook(StartHook hook) noexcept;

/// False when the hook refuses the next start.
bool startAllowed() noexcept;

} // namespace threads

/// Starts a thread of type Thread (std::thread or std::jthread) running work. When none can be
/// started (the system's limit of threads or of memory), returns a thread that is not joinable
/// instead of throwing: the caller does the work on the threads it has, or on its own.
template <typename Thread = std::thread, typename Work> Thread startThread(Work&& work) noexcept
{
    if (!threads::startAllowed())
        return Thread();
    try {
        return Thread(std::forward<Work>(work));
    } catch (const std::exception&) {
        return Thread();
    }
}

/// Runs work on a thread of its own, as std::async with std::launch::async does; a future that
/// is not valid when no thread can be started.
template <typename Work> auto startAsync(Work&& work) noexcept -> std::future<std::invoke_result_t<std::decay_t<Work>>>
{
    if (!threads::startAllowed())
        return {};
    try {
        return std::async(std::launch::async, std::forward<Work>(work));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace lumigal
