// Testing, creating and deleting one key.
#include "wide_steps.h"

namespace duz {

namespace {

// Whether the enumeration at index 0 found an entry: a name too long for the one-unit buffer
// is found all the same.
bool found(LONG enumerated) { return enumerated == ERROR_SUCCESS || enumerated == ERROR_MORE_DATA; }

}  // namespace

RegStatus regKeyExistsWide(const WCHAR* rootName, const WCHAR* path, bool* exists,
                           const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key, regMapAbsenceAsAnswer);
    if (opened != REG_STATUS_OK) return opened;
    *exists = key != nullptr;
    if (key != nullptr) regClose(key, machine, root);
    return REG_STATUS_OK;
}

RegStatus regCreateKeyWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus created =
        regResolveAndCreate(rootName, path, machine, &root, &key, regMapCreationStatus);
    if (created != REG_STATUS_OK) return created;
    regClose(key, machine, root);
    return REG_STATUS_OK;
}

RegStatus regDeleteKeyWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRootWide(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG deleted = os::RegDeleteKeyW(root, path);
    regClose(nullptr, machine, root);
    return regMapDeletionStatus(deleted);
}

RegStatus regDeleteEmptyKeyWide(const WCHAR* rootName, const WCHAR* path, bool* deleted,
                                const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    WCHAR name[1];
    DWORD size = 1;
    LONG enumerated = os::RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (enumerated == ERROR_NO_MORE_ITEMS) {
        size = 1;
        enumerated = os::RegEnumValueW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    }
    os::RegCloseKey(key);
    *deleted = false;
    if (found(enumerated)) {
        regClose(nullptr, machine, root);
        return REG_STATUS_OK;
    }
    if (enumerated != ERROR_NO_MORE_ITEMS) {
        regClose(nullptr, machine, root);
        return regMapStatus(enumerated);
    }
    const LONG removed = os::RegDeleteKeyW(root, path);
    regClose(nullptr, machine, root);
    *deleted = removed == ERROR_SUCCESS;
    return regMapDeletionStatus(removed);
}

}  // namespace duz
