#include "wide_steps.h"

#include <cstring>

namespace duz {

bool regAppendWide(WideNames* names, const WCHAR* units, size_t count) {
    if (names->length + count > names->capacity) {
        size_t capacity = names->capacity > 0 ? names->capacity : 256;
        while (capacity < names->length + count) capacity *= 2;
        auto* grown = static_cast<WCHAR*>(os::malloc(capacity * sizeof(WCHAR)));
        if (grown == nullptr) return false;
        if (names->length > 0) std::memcpy(grown, names->units, names->length * sizeof(WCHAR));
        os::free(names->units);
        names->units = grown;
        names->capacity = capacity;
    }
    if (count > 0) std::memcpy(names->units + names->length, units, count * sizeof(WCHAR));
    names->length += count;
    return true;
}

void regFreeWideNames(WideNames* names) {
    os::free(names->units);
    *names = WideNames{};
}

RegStatus regMapValueStatus(LONG windowsResult) {
    return windowsResult == ERROR_FILE_NOT_FOUND ? REG_STATUS_VALUE_NOT_FOUND
                                                 : regMapStatus(windowsResult);
}

LONG regQueryWholeValue(HKEY key, const WCHAR* valueName, BYTE** data, DWORD* byteCount,
                        DWORD* type) {
    DWORD size = 0;
    LONG queried = os::RegQueryValueExW(key, valueName, nullptr, type, nullptr, &size);
    // Asked again while the value grows between the two calls.
    while (queried == ERROR_SUCCESS) {
        DWORD capacity = size;
        // One byte at least, so that the block of an empty value is not null.
        auto* block = static_cast<BYTE*>(os::malloc(capacity > 0 ? capacity : 1));
        if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
        size = capacity;
        queried = os::RegQueryValueExW(key, valueName, nullptr, type, block, &size);
        if (queried == ERROR_SUCCESS) {
            *data = block;
            *byteCount = size;
            return ERROR_SUCCESS;
        }
        os::free(block);
        if (queried != ERROR_MORE_DATA) break;
        queried = ERROR_SUCCESS;
    }
    return queried;
}

bool regIsRootPathWide(const WCHAR* path) {
    while (*path == '\\') ++path;
    return *path == 0;
}

size_t regTrimmedLength(const WCHAR* path) {
    size_t length = 0;
    while (path[length] != 0) ++length;
    while (length > 0 && path[length - 1] == '\\') --length;
    return length;
}

}  // namespace duz
