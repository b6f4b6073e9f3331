// The string write and the raw value read behind the bridge's two registry methods.
#include <cstring>

#include "registry_internal.h"

RegStatus regSetExpandString(const char* rootName, const char* subKey, const char* valueName,
                             const char* text, const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    const LONG created = regCreateWithSettings(root, subKey, &key);
    if (created != ERROR_SUCCESS) return regCloseAndMap(nullptr, created, machine, root);
    const DWORD count = static_cast<DWORD>(std::strlen(text) + 1);
    const LONG written = os::RegSetValueExA(key, valueName[0] == '\0' ? nullptr : valueName, 0,
                                            REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text),
                                            count);
    return regCloseAndMap(key, written, machine, root);
}

RegStatus regGetValue(const char* rootName, const char* subKey, const char* valueName,
                      char* buffer, const char* machine) {
    DWORD size = REG_VALUE_CAPACITY;
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return regCloseAndMap(nullptr, opened, machine, root);
    // The whole buffer, the byte behind the capacity too, so a zero byte always ends the data.
    std::memset(buffer, 0, REG_VALUE_BUFFER_SIZE);
    DWORD type = REG_NONE;
    LONG queried = os::RegQueryValueExA(key, valueName, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer), &size);
    if (queried == ERROR_MORE_DATA) {
        queried = ERROR_ACCESS_DENIED;
    } else if (queried == ERROR_SUCCESS && type != REG_DWORD && type != REG_DWORD_BIG_ENDIAN &&
               type != REG_MULTI_SZ) {
        buffer[size] = '\0';
    }
    regCloseAndMap(key, queried, machine, root);
    return queried;
}
