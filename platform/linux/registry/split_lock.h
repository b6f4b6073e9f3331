// A reader-writer lock for data that reads far outnumber changes of, such as the whole tree of
// keys or the environment's copy. It is split into one reader-writer lock per thread slot: a reader takes only its own
// thread's slot, shared, and so touches no cache line that readers on other threads use; a
// writer takes every slot alone, always in the same order, so no reader sees a change half
// done. It is used as any shared mutex is, through std::shared_lock and std::unique_lock.
#pragma once

#include <shared_mutex>

#include "thread_slot.h"

namespace duz::stand_in {

class SplitLock {
public:
    void lock_shared() { slots_[threadSlot()].lock.lock_shared(); }
    void unlock_shared() { slots_[threadSlot()].lock.unlock_shared(); }
    void lock() {
        for (Slot& slot : slots_) slot.lock.lock();
    }
    void unlock() {
        for (Slot& slot : slots_) slot.lock.unlock();
    }

private:
    struct alignas(CACHE_LINE) Slot {
        std::shared_mutex lock;
    };
    Slot slots_[THREAD_SLOT_COUNT];
};

}  // namespace duz::stand_in
