// Reading a value as it is stored, type and every byte, for the tree copy.
#include "registry_internal.h"

RegStatus regReadValueData(const char* rootName, const char* subKey, const char* valueName,
                           BYTE** data, DWORD* byteCount, DWORD* type, const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return regCloseAndMap(nullptr, opened, machine, root);

    DWORD size = 0;
    DWORD valueType = REG_NONE;
    const LONG asked = os::RegQueryValueExA(key, valueName, nullptr, &valueType, nullptr, &size);
    if (asked != ERROR_SUCCESS) return regCloseAndMap(key, asked, machine, root);
    for (;;) {
        // One byte at least, so an empty value gets a block like any other.
        BYTE* block = static_cast<BYTE*>(os::malloc(size == 0 ? 1 : size));
        if (block == nullptr) return regCloseAndMap(key, ERROR_NOT_ENOUGH_MEMORY, machine, root);
        DWORD read = size;
        const LONG result = os::RegQueryValueExA(key, valueName, nullptr, &valueType, block, &read);
        if (result == ERROR_SUCCESS) {
            *data = block;
            *byteCount = read;
            *type = valueType;
            return regCloseAndMap(key, ERROR_SUCCESS, machine, root);
        }
        os::free(block);
        if (result != ERROR_MORE_DATA) return regCloseAndMap(key, result, machine, root);
        // The value grew since its size was asked; the call told the size it needs now.
        size = read;
    }
}
