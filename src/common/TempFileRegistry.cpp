// SPDX-License-Identifier: MIT
#include "common/TempFileRegistry.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace lumigal::tempfiles {

namespace {

// A run has a page or two open at a time; the window may save its settings meanwhile, and
// thumbnail or other writers in threads may add a few more.
constexpr int SlotCount = 64;

enum : int { Free, Filling, Creating, Created };

struct Slot {
    std::atomic<int> State { Free };
    std::atomic<pid_t> Thread { 0 }; // the thread that creates the file
    char Path[PATH_MAX];
};

Slot slots[SlotCount];
// Set once by the handler. The record of a slot and the look at this flag are both sequentially
// consistent, as are the handler's store here and its look at the slots: either a new record
// sees the handler began and backs out, or the handler sees the record and waits for it.
std::atomic<bool> ending { false };

} // namespace

int add(std::string_view path) noexcept
{
    if (ending.load())
        return Refused;
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        if (!slots[i].State.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(slots[i].Path, path.data(), path.size());
        slots[i].Path[path.size()] = '\0';
        slots[i].Thread.store(gettid());
        slots[i].State.store(Creating);
        if (ending.load()) {
            slots[i].State.store(Free);
            return Refused;
        }
        return i;
    }
    return -1;
}

void created(int slot) noexcept
{
    if (slot >= 0 && slot < SlotCount)
        slots[slot].State.store(Created);
}

void remove(int slot) noexcept
{
    if (slot >= 0 && slot < SlotCount)
        slots[slot].State.store(Free);
}

void unlinkAll() noexcept
{
    ending.store(true);
    const pid_t self = gettid();
    for (Slot& slot : slots) {
        // A creation under way on another thread ends within microseconds; one on this thread,
        // which the handler interrupted, never will. A stuck file system is not waited for long.
        int state = slot.State.load();
        const timespec pause { 0, 1'000'000 };
        for (int waited = 0; (state == Filling || state == Creating) && slot.Thread.load() != self && waited < 500;
             ++waited) {
            nanosleep(&pause, nullptr);
            state = slot.State.load();
        }
        if (state == Creating || state == Created)
            ::unlink(slot.Path);
    }
}

} // namespace lumigal::tempfiles
