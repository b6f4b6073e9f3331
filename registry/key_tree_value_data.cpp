// Reading a value as it is stored, type and every byte, for the tree copy.
#include "registry_internal.h"

LONG regReadValueData(HKEY key, const char* valueName, BYTE** data, DWORD* byteCount,
                      DWORD* type) {
    // Most values fit the value buffer's size, so the first query reads straight into a block
    // of that size; only a larger value, whose size ERROR_MORE_DATA tells, needs a second one.
    DWORD size = REG_VALUE_BUFFER_SIZE;
    DWORD valueType = REG_NONE;
    for (;;) {
        BYTE* block = static_cast<BYTE*>(os::malloc(size));
        if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
        DWORD read = size;
        const LONG result = os::RegQueryValueExA(key, valueName, nullptr, &valueType, block, &read);
        if (result == ERROR_SUCCESS) {
            *data = block;
            *byteCount = read;
            *type = valueType;
            return ERROR_SUCCESS;
        }
        os::free(block);
        if (result != ERROR_MORE_DATA) return result;
        // The value is larger than the block, or grew since the last query: the call told the
        // size it needs now.
        size = read;
    }
}
