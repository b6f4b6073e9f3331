#include "split_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace duz::stand_in {

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "a futex word is a plain 32-bit integer");

uint32_t* futexWord(std::atomic<uint32_t>& word) { return reinterpret_cast<uint32_t*>(&word); }

// Sleeps while the word holds the value; returns at once when it does not, on a wake, or on a
// signal, so the caller looks at the word again.
void sleepWhile(std::atomic<uint32_t>& word, uint32_t value) {
    syscall(SYS_futex, futexWord(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void wakeAll(std::atomic<uint32_t>& word) {
    syscall(SYS_futex, futexWord(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace

void SplitLock::waitForWriterAsReader(std::atomic<uint32_t>& readers) {
    do {
        // Stepped back while waiting, so the writer does not wait for this thread.
        leave(readers);
        waitUntilFree();
        readers.fetch_add(1);
    } while (writer_.load() != FREE);
}

// Marks the flag as slept on before sleeping, so that the writer's unlock wakes the sleepers.
void SplitLock::waitUntilFree() {
    for (uint32_t state = writer_.load(); state != FREE; state = writer_.load()) {
        if (state == HELD_WITH_SLEEPERS ||
            writer_.compare_exchange_strong(state, HELD_WITH_SLEEPERS))
            sleepWhile(writer_, HELD_WITH_SLEEPERS);
    }
}

void SplitLock::wakeWriter(std::atomic<uint32_t>& readers) { wakeAll(readers); }

void SplitLock::lock() {
    uint32_t state = FREE;
    if (!writer_.compare_exchange_strong(state, HELD)) {
        // Taken after a wait, the flag stays marked as slept on: another thread may still
        // sleep on it, and only the unlock that finds the mark wakes anyone.
        if (state != HELD_WITH_SLEEPERS) state = writer_.exchange(HELD_WITH_SLEEPERS);
        while (state != FREE) {
            sleepWhile(writer_, HELD_WITH_SLEEPERS);
            state = writer_.exchange(HELD_WITH_SLEEPERS);
        }
    }
    // Readers that came before the flag finish; those that come after it step back.
    for (Slot& slot : slots_)
        for (uint32_t count = slot.readers.load(); count != 0; count = slot.readers.load())
            sleepWhile(slot.readers, count);
}

void SplitLock::unlock() {
    if (writer_.exchange(FREE) == HELD_WITH_SLEEPERS) wakeAll(writer_);
}

}  // namespace duz::stand_in
