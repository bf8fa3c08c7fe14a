// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <unistd.h>

namespace lumigal::test {

/// Runs call on a thread of its own and returns true when it ends by itself. A call that opens
/// or reads the FIFO at fifo would wait for a writer for ever; after a minute the FIFO is
/// opened for writing and closed again, which ends that wait, and false is returned, so that a
/// test fails rather than hangs. The minute is no measure of speed: a call that is right never
/// waits at all.
template <typename Call> bool endsWithoutWaitingFor(const std::string& fifo, Call call)
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::minutes(1)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    done.get();
    return false;
}

} // namespace lumigal::test
