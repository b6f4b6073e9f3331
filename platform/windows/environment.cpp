// The runtime's getenv and _putenv behind one process-wide lock of our own. getenv hands back a
// pointer into the runtime's environment, which a concurrent _putenv may free, so a caller
// that copies the value holds the lock (lockEnvironment) across the lookup and the copy; the
// lock is recursive, so getenv and putenv take it too.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "target.h"

namespace {

// Names and values of this many bytes or more are refused; the runtime would store them
// damaged.
constexpr size_t kLengthLimit = 32767;

// A slim reader/writer lock made recursive by its owner's thread id and depth. It is
// initialised constantly and needs no teardown, so loading and unloading the library leaves
// nothing behind: no C++ guard of a local static, which would bring in the threading runtime
// and its thread-local-storage index that is never freed.
SRWLOCK environmentLock = SRWLOCK_INIT;
std::atomic<DWORD> lockOwner{0};  // 0: no thread holds the lock
unsigned long lockDepth = 0;      // only the owner touches it

}  // namespace

namespace target {

void lockEnvironment() {
    const DWORD self = GetCurrentThreadId();
    if (lockOwner.load(std::memory_order_relaxed) != self) {
        AcquireSRWLockExclusive(&environmentLock);
        lockOwner.store(self, std::memory_order_relaxed);
    }
    ++lockDepth;
}

void unlockEnvironment() {
    if (--lockDepth == 0) {
        lockOwner.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(&environmentLock);
    }
}

const char* getenv(const char* name) {
    if (!name || std::strlen(name) >= kLengthLimit) return nullptr;
    lockEnvironment();
    const char* value = ::getenv(name);
    unlockEnvironment();
    return value;
}

// "name=value"; an empty name, a missing "=" or an overlong name or value changes nothing.
int putenv(const char* text) {
    if (!text) return -1;
    const char* equals = std::strchr(text, '=');
    if (!equals || equals == text || static_cast<size_t>(equals - text) >= kLengthLimit ||
        std::strlen(equals + 1) >= kLengthLimit)
        return -1;
    lockEnvironment();
    const int result = ::_putenv(text);
    unlockEnvironment();
    return result;
}

}  // namespace target
