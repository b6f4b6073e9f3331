// Reading a value as it is stored, type and every byte, for the tree copy.
#include "registry_internal.h"

RegStatus regReadValueData(const char* rootName, const char* subKey, const char* valueName,
                           BYTE** data, DWORD* byteCount, DWORD* type, const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, subKey, KEY_READ, machine, &root, &key, regMapStatus);
    if (opened != REG_STATUS_OK) return opened;

    DWORD size = 0;
    DWORD valueType = REG_NONE;
    const LONG asked = os::RegQueryValueExA(key, valueName, nullptr, &valueType, nullptr, &size);
    if (asked != ERROR_SUCCESS) return regCloseAndMap(key, asked, machine, root);
    for (;;) {
        // One byte more than the data, so an empty value never asks for a zero-size block.
        BYTE* block = static_cast<BYTE*>(os::malloc(size + 1));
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
