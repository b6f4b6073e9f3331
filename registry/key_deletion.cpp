// Deleting one key: unconditionally (it must have no subkeys) or only when it is empty.
#include "registry_internal.h"

namespace {

// An enumeration that found an entry means the key is not empty: 29, like a failed one.
RegStatus mapEntryFound(LONG windowsResult) {
    return windowsResult == ERROR_SUCCESS ? REG_STATUS_INDETERMINATE : regMapStatus(windowsResult);
}

}  // namespace

RegStatus regDeleteEmptyKey(const char* rootName, const char* subKey, const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, subKey, KEY_ALL_ACCESS, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    // Only whether a first entry exists matters, never its name.
    char subKeyName[1024];
    const LONG subKeys = os::RegEnumKeyA(key, 0, subKeyName, sizeof subKeyName);
    if (subKeys != ERROR_NO_MORE_ITEMS)
        return regCloseAndMapBy(key, subKeys, machine, root, mapEntryFound);
    char valueName[1024];
    DWORD valueNameLength = sizeof valueName;
    const LONG values = os::RegEnumValueA(key, 0, valueName, &valueNameLength, nullptr, nullptr,
                                          nullptr, nullptr);
    if (values != ERROR_NO_MORE_ITEMS)
        return regCloseAndMapBy(key, values, machine, root, mapEntryFound);
    os::RegCloseKey(key);
    const LONG deleted = os::RegDeleteKeyA(root, subKey);
    return regCloseAndMapBy(nullptr, deleted, machine, root, regMapDeletionStatus);
}

RegStatus regDeleteKey(const char* rootName, const char* subKey, const char* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG deleted = os::RegDeleteKeyA(root, subKey);
    return regCloseAndMapBy(nullptr, deleted, machine, root, regMapDeletionStatus);
}
