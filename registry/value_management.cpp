// Writing a value's bytes with a registry type of the caller's choice, and deleting a value.
#include "registry_internal.h"

// The steps depend on each other: the root gives the handle under which the key is created, and
// the key takes the value. The bytes go to RegSetValueExA as they are, with the caller's type and
// count.
RegStatus regSetValueBytes(const char* rootName, const char* subKey, const char* valueName,
                           const BYTE* data, int32_t byteCount, int32_t registryType,
                           const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    const LONG created = regCreateWithSettings(root, subKey, &key);
    // No key is held at this point, so null stands in its place. The root is still passed on,
    // because it may be a connection to another machine.
    if (created != ERROR_SUCCESS) return regCloseAndMap(nullptr, created, machine, root);
    const LONG written = os::RegSetValueExA(key, valueName, 0, static_cast<DWORD>(registryType),
                                            data, static_cast<DWORD>(byteCount));
    return regCloseAndMap(key, written, machine, root);
}

RegStatus regDeleteValue(const char* rootName, const char* subKey, const char* valueName,
                         const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    // Asks only for the right to change values, so a caller who may not read the key can still
    // delete from it.
    const LONG opened = os::RegOpenKeyExA(root, subKey, 0, KEY_SET_VALUE, &key);
    if (opened != ERROR_SUCCESS) return regCloseAndMap(nullptr, opened, machine, root);
    const LONG deleted = os::RegDeleteValueA(key, valueName);
    return regCloseAndMap(key, deleted, machine, root);
}
