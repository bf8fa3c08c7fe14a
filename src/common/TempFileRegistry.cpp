// SPDX-License-Identifier: MIT
#include "common/TempFileRegistry.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <unistd.h>

namespace lumigal::tempfiles {

namespace {

enum : int { Free, Filling, Creating, Created };

struct Slot {
    std::atomic<int> State { Free };
    std::atomic<pid_t> Thread { 0 }; // the thread that creates the file
    char Path[PATH_MAX];
};

// Every thread that writes files may be creating one at once: the run's own, the second page
// writer, one thumbnail worker for each processor or as many as asked, the window saving its
// settings. The slots therefore come in blocks, one more whenever all are taken; a block is
// never freed, so that the handler may walk them at any moment without a lock.
constexpr int BlockSlots = 64;
constexpr int MaxBlocks = 64;

struct Block {
    Slot Slots[BlockSlots];
};

Block firstBlock;
std::atomic<Block*> blocks[MaxBlocks] = { &firstBlock };
std::atomic<int> blockCount { 1 };
std::mutex growing; // taken by add alone, never by the handler

// Set once by the handler. The record of a slot and the look at this flag are both sequentially
// consistent, as are the handler's store here and its look at the slots: either a new record
// sees the handler began and backs out, or the handler sees the record and waits for it.
std::atomic<bool> ending { false };

Slot* slotAt(int slot) noexcept
{
    if (slot < 0 || slot / BlockSlots >= blockCount.load())
        return nullptr;
    return &blocks[slot / BlockSlots].load()->Slots[slot % BlockSlots];
}

// Takes a free slot of the blocks from first on; -1 when every one is taken.
int take(int first, int count) noexcept
{
    for (int b = first; b < count; ++b) {
        Block* block = blocks[b].load();
        for (int i = 0; i < BlockSlots; ++i) {
            int expected = Free;
            if (block->Slots[i].State.compare_exchange_strong(expected, Filling))
                return b * BlockSlots + i;
        }
    }
    return -1;
}

// A free slot, with a block more when all are taken; -1 when no block more can be had.
int takeOrGrow() noexcept
{
    int count = blockCount.load();
    int slot = take(0, count);
    while (slot < 0) {
        const std::lock_guard lock(growing);
        const int now = blockCount.load();
        if (now == count) {
            if (now == MaxBlocks)
                return -1;
            Block* block = new (std::nothrow) Block;
            if (!block)
                return -1;
            blocks[now].store(block);
            blockCount.store(now + 1);
        }
        slot = take(count, blockCount.load());
        count = blockCount.load();
    }
    return slot;
}

} // namespace

int add(std::string_view path) noexcept
{
    if (ending.load())
        return Refused;
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    const int taken = takeOrGrow();
    Slot* slot = slotAt(taken);
    if (!slot)
        return -1;
    std::memcpy(slot->Path, path.data(), path.size());
    slot->Path[path.size()] = '\0';
    slot->Thread.store(gettid());
    slot->State.store(Creating);
    if (ending.load()) {
        slot->State.store(Free);
        return Refused;
    }
    return taken;
}

void created(int slot) noexcept
{
    if (Slot* taken = slotAt(slot))
        taken->State.store(Created);
}

void remove(int slot) noexcept
{
    if (Slot* taken = slotAt(slot))
        taken->State.store(Free);
}

void unlinkAll() noexcept
{
    ending.store(true);
    const pid_t self = gettid();
    const int count = blockCount.load();
    for (int b = 0; b < count; ++b)
        for (Slot& slot : blocks[b].load()->Slots) {
            // A creation under way on another thread ends within microseconds; one on this
            // thread, which the handler interrupted, never will. A stuck file system is not
            // waited for long.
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
