// The value query behind the reads into a buffer: how a registry type reads, and the query
// into the caller's buffer with the zero byte behind string data.
#include <cstring>

#include "registry_internal.h"

namespace duz {

ValueKind regKindOfType(DWORD type) {
    switch (type) {
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN: return VALUE_KIND_NUMBER;
        case REG_MULTI_SZ: return VALUE_KIND_MULTI_STRING;
        default: return VALUE_KIND_STRING;
    }
}

LONG regQueryIntoBuffer(HKEY key, const char* valueName, char* buffer, DWORD* type, DWORD* size) {
    // The whole buffer, the byte behind the capacity too, so a zero byte always ends the data.
    std::memset(buffer, 0, REG_VALUE_BUFFER_SIZE);
    *size = REG_VALUE_CAPACITY;
    const LONG queried = os::RegQueryValueExA(key, valueName, nullptr, type,
                                              reinterpret_cast<BYTE*>(buffer), size);
    if (queried == ERROR_MORE_DATA) return ERROR_ACCESS_DENIED;
    if (queried == ERROR_SUCCESS && regKindOfType(*type) == VALUE_KIND_STRING)
        buffer[*size] = '\0';
    return queried;
}

}  // namespace duz
