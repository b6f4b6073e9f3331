// Handing value data to the registry without letting it read past the caller's bytes, in
// both forms.
#include <cstring>

#include "registry_internal.h"

namespace duz {

namespace {

// Whether data of the registry type is text, which the registry reads up to and counts with
// a terminator behind it.
bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

}  // namespace

LONG regWriteValue(HKEY key, const char* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount) {
    // The zero count is tested before the last byte is read, since data[byteCount - 1] has no
    // meaning for empty data.
    if (!isStringType(type) || byteCount == 0 || data[byteCount - 1] == 0)
        return os::RegSetValueExA(key, valueName, 0, type, data, byteCount);
    BYTE* block = static_cast<BYTE*>(os::malloc(static_cast<size_t>(byteCount) + 1));
    if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memcpy(block, data, byteCount);
    // RegSetValueExA may look one byte past unterminated string data for an uncounted zero. The
    // copy makes that byte readable and nonzero: "abc" becomes 61 62 63 FF, still written with a
    // count of 3.
    block[byteCount] = 0xFF;
    const LONG written = os::RegSetValueExA(key, valueName, 0, type, block, byteCount);
    os::free(block);
    return written;
}

LONG regWriteValue(HKEY key, const WCHAR* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount) {
    if (!isStringType(type) || byteCount == 0)
        return os::RegSetValueExW(key, valueName, 0, type, data, byteCount);
    constexpr size_t GUARD = sizeof(WCHAR);
    const size_t blockSize = GUARD + byteCount + 1 + GUARD;
    auto* block = static_cast<BYTE*>(os::malloc(blockSize));
    if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memset(block, 0xFF, blockSize);
    std::memcpy(block + GUARD, data, byteCount);
    const LONG written = os::RegSetValueExW(key, valueName, 0, type, block + GUARD, byteCount);
    os::free(block);
    return written;
}

}  // namespace duz
