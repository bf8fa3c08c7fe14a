// SPDX-License-Identifier: MIT
#include "common/TempFileRegistry.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace lumigal::tempfiles {

namespace {

// A run has one page open at a time; the window may save its settings meanwhile, and
// thumbnail or other writers in threads may add a few more.
constexpr int SlotCount = 64;

struct Slot {
    std::atomic<int> State { 0 }; // 0 free, 1 being filled, 2 holds a path
    char Path[PATH_MAX];
};

Slot slots[SlotCount];

} // namespace

int add(std::string_view path) noexcept
{
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = 0;
        if (!slots[i].State.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(slots[i].Path, path.data(), path.size());
        slots[i].Path[path.size()] = '\0';
        slots[i].State.store(2);
        return i;
    }
    return -1;
}

void remove(int slot) noexcept
{
    if (slot >= 0 && slot < SlotCount)
        slots[slot].State.store(0);
}

void unlinkAll() noexcept
{
    for (Slot& slot : slots)
        if (slot.State.load() == 2)
            ::unlink(slot.Path);
}

} // namespace lumigal::tempfiles
