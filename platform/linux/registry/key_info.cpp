/*
 * Answers a query about one key by resolving its handle, scanning its subkeys and values for the
 * longest entries, and writing results through whichever pointers the caller supplied. The store
 * lock stays held, shared, until the class text is copied, so the figures all describe one state
 * of the key. The class text comes last, so a class buffer that is too small still leaves the
 * other results filled in.
 */
#include "key_info.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "guarded.h"
#include "key_handles.h"

namespace target {

using namespace duz_registry;

namespace {

// A null pointer means the caller does not want that number.
void put(LPDWORD out, size_t number) {
    if (out) *out = static_cast<DWORD>(number);
}

}  // namespace

// Lengths are in characters without the terminator; the class buffer's size counts it.
LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    return guarded([&]() -> LONG {
        if (reserved || (keyClass && !classSize)) return ERROR_INVALID_PARAMETER;
        std::shared_lock<StoreLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_QUERY_VALUE, &opened)) return status;
        size_t longestName = 0, longestClass = 0, longestValueName = 0, longestValue = 0;
        // The tree is null until a first subkey is added; the maxima then stay 0.
        if (opened->subkeys)
            for (const auto& entry : *opened->subkeys) {
                longestName = std::max(longestName, entry.first.size());
                longestClass = std::max(longestClass, entry.second->keyClass.size());
            }
        if (opened->values)
            for (const auto& entry : *opened->values) {
                longestValueName = std::max(longestValueName, entry.first.size());
                longestValue = std::max(longestValue, entry.second.data.size());
            }
        put(subKeys, opened->subkeys ? opened->subkeys->size() : 0);
        put(maxSubKeyLength, longestName);
        put(maxClassLength, longestClass);
        put(values, opened->values ? opened->values->size() : 0);
        put(maxValueNameLength, longestValueName);
        put(maxValueLength, longestValue);
        put(securityDescriptorSize, 0);
        // Key records no write time, so the caller gets a zero one.
        if (lastWriteTime) *lastWriteTime = FILETIME{};
        const std::string& text = opened->keyClass;
        if (keyClass) {
            // A class text of 3 characters needs a size of 4: given 3, the buffer is left alone,
            // the size becomes 3 and the call returns ERROR_MORE_DATA.
            if (text.size() >= *classSize) {
                put(classSize, text.size());
                return ERROR_MORE_DATA;
            }
            std::memcpy(keyClass, text.c_str(), text.size() + 1);
        }
        put(classSize, text.size());
        return ERROR_SUCCESS;
    });
}

}  // namespace target
