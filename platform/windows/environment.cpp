// The runtime's getenv and _putenv behind one process-wide lock of our own. getenv hands back a
// pointer into the runtime's environment, which a concurrent _putenv may free, so a caller
// holds the lock (lockEnvironment) across the lookup and the copying of the value. Lookups
// take the lock shared, so that they run side by side on many threads; _putenv takes it alone.
// The lock is split into slots chosen by thread, each an SRW lock on a cache line of its own:
// a lookup takes its thread's slot shared and so writes no line that lookups on other threads
// write; _putenv takes every slot, always in the same order.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "target.h"

namespace {

constexpr DWORD SLOT_COUNT = 16;

struct alignas(64) Slot {
    SRWLOCK lock = SRWLOCK_INIT;
};

Slot slots[SLOT_COUNT];

// Thread identifiers are multiples of 4.
SRWLOCK* ownSlot() { return &slots[(GetCurrentThreadId() >> 2) % SLOT_COUNT].lock; }

}  // namespace

namespace duz::target {

void lockEnvironment() { AcquireSRWLockShared(ownSlot()); }

void unlockEnvironment() { ReleaseSRWLockShared(ownSlot()); }

// The caller holds lockEnvironment across the call and its use of the result.
const char* getenv(const char* name) {
    if (!name || std::strlen(name) >= os::TEXT_LIMIT) return nullptr;
    return ::getenv(name);
}

// "name=value"; an empty name, a missing "=" or an overlong name or value changes nothing.
int putenv(const char* text) {
    if (!text) return -1;
    const char* equals = std::strchr(text, '=');
    if (!equals || equals == text || static_cast<size_t>(equals - text) >= os::TEXT_LIMIT ||
        std::strlen(equals + 1) >= os::TEXT_LIMIT)
        return -1;
    for (Slot& slot : slots) AcquireSRWLockExclusive(&slot.lock);
    const int result = ::_putenv(text);
    for (Slot& slot : slots) ReleaseSRWLockExclusive(&slot.lock);
    return result;
}

}  // namespace duz::target
