// Handing value data to the registry without letting it read past the caller's bytes.
#include <cstring>

#include "registry_internal.h"

namespace duz {

LONG regWriteValue(HKEY key, const char* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount) {
    if (!regIsStringType(type) || byteCount == 0 || data[byteCount - 1] == 0)
        return os::RegSetValueExA(key, valueName, 0, type, data, byteCount);
    BYTE* block = static_cast<BYTE*>(os::malloc(static_cast<size_t>(byteCount) + 1));
    if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memcpy(block, data, byteCount);
    block[byteCount] = 0xFF;
    const LONG written = os::RegSetValueExA(key, valueName, 0, type, block, byteCount);
    os::free(block);
    return written;
}

}  // namespace duz
