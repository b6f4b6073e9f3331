// Creating a key and testing whether one exists.
#include "registry_internal.h"

RegStatus regCreateKey(const char* rootName, const char* subKey, const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    HKEY key = nullptr;
    const LONG created = regCreateWithSettings(root, subKey, &key);
    return regCloseAndMapBy(key, created, machine, root, regMapCreationStatus);
}

RegStatus regKeyExists(const char* rootName, const char* subKey, int32_t* exists,
                       const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    *exists = 0;
    HKEY key = nullptr;
    LONG opened = os::RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) *exists = 1;
    // A missing key or path is an answer, not a failure of the test.
    if (opened == ERROR_FILE_NOT_FOUND || opened == ERROR_PATH_NOT_FOUND) opened = ERROR_SUCCESS;
    return regCloseAndMap(key, opened, machine, root);
}
