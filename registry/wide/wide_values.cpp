// Testing, reading, writing and deleting one value.
#include "wide_steps.h"

namespace duz {

namespace {

bool accepted(DWORD type, uint32_t acceptedTypes) {
    if (acceptedTypes == REG_ANY_TYPE) return true;
    return type < 32 && ((acceptedTypes >> type) & 1u) != 0;
}

}  // namespace

RegStatus regValueExistsWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                             bool* exists, const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    const LONG queried = os::RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, nullptr);
    regClose(key, machine, root);
    *exists = queried == ERROR_SUCCESS;
    return queried == ERROR_FILE_NOT_FOUND ? REG_STATUS_OK : regMapStatus(queried);
}

RegStatus regValueTypeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                           DWORD* type, const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    const LONG queried = os::RegQueryValueExW(key, valueName, nullptr, type, nullptr, nullptr);
    regClose(key, machine, root);
    return regMapValueStatus(queried);
}

RegStatus regReadValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                           uint32_t acceptedTypes, int64_t exactSize, BYTE** data,
                           DWORD* byteCount, const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    BYTE* bytes = nullptr;
    DWORD size = 0;
    DWORD type = REG_NONE;
    const LONG queried = regQueryWholeValue(key, valueName, &bytes, &size, &type);
    regClose(key, machine, root);
    if (queried != ERROR_SUCCESS) return regMapValueStatus(queried);
    if (!accepted(type, acceptedTypes) || (exactSize >= 0 && size != exactSize)) {
        os::free(bytes);
        return REG_STATUS_TYPE_MISMATCH;
    }
    *data = bytes;
    *byteCount = size;
    return REG_STATUS_OK;
}

RegStatus regWriteValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                            const BYTE* data, DWORD byteCount, DWORD type, const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus created =
        regResolveAndCreate(rootName, path, machine, &root, &key, regMapCreationStatus);
    if (created != REG_STATUS_OK) return created;
    const LONG written = regWriteValue(key, valueName, type, data, byteCount);
    regClose(key, machine, root);
    return regMapStatus(written);
}

RegStatus regDeleteValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                             const WCHAR* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, path, KEY_SET_VALUE, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    const LONG deleted = os::RegDeleteValueW(key, valueName);
    regClose(key, machine, root);
    return regMapValueStatus(deleted);
}

}  // namespace duz
