// Threads that run at the same time get different slots of the split lock (split_lock.h) and
// of the registry's handle table, so that they share no cache line there: a thread takes the
// slot that the fewest running threads hold when it first asks, and gives it back when it ends.
#pragma once

#include <cstddef>

namespace duz::stand_in {

// Enough for the cores of a common machine; a writer reads every slot, so more would make
// changes dearer.
constexpr size_t THREAD_SLOT_COUNT = 16;
// The size of a cache line, kept apart between slots.
constexpr size_t CACHE_LINE = 64;

// The calling thread's slot, below THREAD_SLOT_COUNT.
size_t threadSlot();

}  // namespace duz::stand_in
