// Deleting one key: unconditionally (it must have no subkeys) or only when it is empty.
#include "registry_internal.h"

using namespace duz;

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
    char name[REG_NAME_CAPACITY + 1];
    const LONG subKeys = os::RegEnumKeyA(key, 0, name, REG_NAME_CAPACITY);
    if (subKeys != ERROR_NO_MORE_ITEMS)
        return regCloseAndMapBy(key, subKeys, machine, root, mapEntryFound);
    DWORD nameLength = REG_NAME_CAPACITY;
    const LONG values =
        os::RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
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
