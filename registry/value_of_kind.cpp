// Writing and reading a value by ValueKind.
#include <cstring>

#include "registry_internal.h"

using namespace duz;

RegStatus regSetValueOfKind(const char* rootName, const char* subKey, const char* valueName,
                            const BYTE* data, ValueKind kind, int32_t byteCount,
                            int32_t expandable, const char* machine) {
    if (!regKnownRoot(rootName)) return REG_STATUS_INVALID_KEY;
    // The number and multi-string kinds write the caller's byte count.
    if ((kind == VALUE_KIND_NUMBER || kind == VALUE_KIND_MULTI_STRING) && byteCount < 0)
        return REG_STATUS_INDETERMINATE;
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus created = regResolveAndCreate(rootName, subKey, machine, &root, &key);
    if (created != REG_STATUS_OK) return created;
    const char* name = valueName[0] == '\0' ? nullptr : valueName;
    LONG written = ERROR_SUCCESS;
    switch (kind) {
        case VALUE_KIND_STRING: {
            const DWORD count =
                static_cast<DWORD>(std::strlen(reinterpret_cast<const char*>(data)) + 1);
            written = os::RegSetValueExA(key, name, 0, expandable != 0 ? REG_EXPAND_SZ : REG_SZ,
                                         data, count);
            break;
        }
        case VALUE_KIND_NUMBER:
            written = os::RegSetValueExA(key, name, 0, REG_DWORD, data,
                                         static_cast<DWORD>(byteCount));
            break;
        case VALUE_KIND_MULTI_STRING:
            written = regWriteValue(key, name, REG_MULTI_SZ, data, static_cast<DWORD>(byteCount));
            break;
        default: break;
    }
    return regCloseAndMap(key, written, machine, root);
}

// The buffer must hold REG_VALUE_BUFFER_SIZE bytes, because the query clears that many before it
// reads. Once the key is open, byteCount and expandable are zeroed even if the query then fails,
// while kind is set only on success.
RegStatus regGetValueOfKind(const char* rootName, const char* subKey, const char* valueName,
                            char* buffer, ValueKind* kind, uint32_t* byteCount,
                            int32_t* expandable, const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, subKey, KEY_READ, machine, &root, &key);
    // Failures up to here come back as mapped statuses, unlike those of the query below.
    if (opened != REG_STATUS_OK) return opened;
    *byteCount = 0;
    *expandable = 0;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // A value larger than the buffer's capacity comes back as ERROR_ACCESS_DENIED, not as
    // ERROR_MORE_DATA.
    const LONG queried = regQueryIntoBuffer(key, valueName, buffer, &type, &size);
    if (queried == ERROR_SUCCESS) {
        *byteCount = size;
        *kind = regKindOfType(type);
        *expandable = type == REG_EXPAND_SZ ? 1 : 0;
    }
    regClose(key, machine, root);
    // The query's own Windows code is the result, unmapped.
    return queried;
}
