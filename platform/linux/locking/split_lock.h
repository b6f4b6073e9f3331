// A reader-writer lock for data that reads far outnumber changes of, such as the whole tree of
// keys or the environment's copy. A reader counts itself in its own thread's slot and then
// checks the one writer flag, so it writes no cache line that readers on other threads use; a
// writer raises the flag, which turns later readers back, and waits until the count of every
// slot has fallen to zero, so no reader sees a change half done. An uncontended change so costs
// one exchange on the flag and a read of each slot. Either side that has to wait sleeps in the
// kernel (futex), since the other may hold the lock long, as the loading of a registry file
// does. It is used as any shared mutex is, through std::shared_lock and std::unique_lock, and
// is not recursive: a thread holding it shared must not take it again, since a writer that came
// in between would wait for that thread and the thread for the writer.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>         // std::unique_lock, how a writer takes it
#include <shared_mutex>  // std::shared_lock, how a reader takes it

#include "thread_slot.h"

namespace duz::stand_in {

class SplitLock {
public:
    void lock_shared() {
        std::atomic<uint32_t>& readers = slots_[threadSlot()].readers;
        // Counted before the flag is read, and the writer raises the flag before it reads the
        // counts (both sequentially consistent), so at least one of the two sees the other.
        readers.fetch_add(1);
        if (writer_.load() != FREE) [[unlikely]] waitForWriterAsReader(readers);
    }
    void unlock_shared() { leave(slots_[threadSlot()].readers); }
    void lock();
    void unlock();

private:
    // The writer flag, a futex word: free, held, or held with a thread asleep waiting for it.
    enum : uint32_t { FREE, HELD, HELD_WITH_SLEEPERS };

    void leave(std::atomic<uint32_t>& readers) {
        // The last reader of a slot wakes a writer that may be waiting for the slot to empty.
        if (readers.fetch_sub(1) == 1 && writer_.load() != FREE) [[unlikely]] wakeWriter(readers);
    }
    void waitForWriterAsReader(std::atomic<uint32_t>& readers);
    void waitUntilFree();
    static void wakeWriter(std::atomic<uint32_t>& readers);

    struct alignas(CACHE_LINE) Slot {
        std::atomic<uint32_t> readers{0};  // the threads of this slot that hold the lock shared
    };
    alignas(CACHE_LINE) std::atomic<uint32_t> writer_{FREE};
    Slot slots_[THREAD_SLOT_COUNT];
};

}  // namespace duz::stand_in
