// RegQueryInfoKeyW: a key's class, how many subkeys and values it holds, and the longest of
// their names, classes and data, in characters without the terminator (data in bytes).
#include <cstring>
#include <mutex>

#include "guarded.h"
#include "key_handles.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

struct KeyCounts {
    DWORD subkeys = 0;
    DWORD longestSubkeyName = 0;
    DWORD longestSubkeyClass = 0;
    DWORD values = 0;
    DWORD longestValueName = 0;
    DWORD longestData = 0;
};

DWORD atLeast(DWORD current, size_t size) {
    return size > current ? static_cast<DWORD>(size) : current;
}

// Needs the store lock, shared at least.
KeyCounts countsOf(const Key& key) {
    KeyCounts counts;
    if (key.subkeys) {
        counts.subkeys = static_cast<DWORD>(key.subkeys->size());
        for (const auto& entry : *key.subkeys) {
            counts.longestSubkeyName = atLeast(counts.longestSubkeyName, entry.first.size());
            counts.longestSubkeyClass =
                atLeast(counts.longestSubkeyClass, entry.second->keyClass.size());
        }
    }
    if (key.values) {
        counts.values = static_cast<DWORD>(key.values->size());
        for (const auto& entry : *key.values) {
            counts.longestValueName = atLeast(counts.longestValueName, entry.first.size());
            counts.longestData = atLeast(counts.longestData, entry.second.data.size());
        }
    }
    return counts;
}

}  // namespace

// The class is written with its terminator when the class size, which counts the terminator on
// the way in, has room for it; otherwise 122 (ERROR_INSUFFICIENT_BUFFER), as in Wine. Either
// way every count asked for is given, the class size without the terminator. The stand-in
// keeps no security descriptors or times: both read as 0.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                      LPDWORD subkeys, LPDWORD longestSubkeyName, LPDWORD longestSubkeyClass,
                      LPDWORD values, LPDWORD longestValueName, LPDWORD longestData,
                      LPDWORD securityDescriptorSize, PFILETIME lastWrite) {
    return guarded([&]() -> LONG {
        if (reserved || (keyClass && !classSize)) return ERROR_INVALID_PARAMETER;
        std::shared_lock<SplitLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_QUERY_VALUE, &opened)) return status;
        const Name& found = opened->keyClass;
        LONG status = ERROR_SUCCESS;
        if (keyClass && *classSize) {
            if (found.size() >= *classSize)
                status = ERROR_INSUFFICIENT_BUFFER;
            else
                std::memcpy(keyClass, found.c_str(), (found.size() + 1) * sizeof(char16_t));
        }
        const KeyCounts counts = countsOf(*opened);
        if (classSize) *classSize = static_cast<DWORD>(found.size());
        if (subkeys) *subkeys = counts.subkeys;
        if (longestSubkeyName) *longestSubkeyName = counts.longestSubkeyName;
        if (longestSubkeyClass) *longestSubkeyClass = counts.longestSubkeyClass;
        if (values) *values = counts.values;
        if (longestValueName) *longestValueName = counts.longestValueName;
        if (longestData) *longestData = counts.longestData;
        if (securityDescriptorSize) *securityDescriptorSize = 0;
        if (lastWrite) *lastWrite = FILETIME{};
        return status;
    });
}

}  // namespace duz::target
