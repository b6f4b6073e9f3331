// Listing a key's subkeys or value names.
#include "wide_steps.h"

namespace duz {

namespace {

LONG enumerateKey(HKEY key, DWORD index, WCHAR* name, DWORD* size) {
    return os::RegEnumKeyExW(key, index, name, size, nullptr, nullptr, nullptr, nullptr);
}

LONG enumerateValue(HKEY key, DWORD index, WCHAR* name, DWORD* size) {
    return os::RegEnumValueW(key, index, name, size, nullptr, nullptr, nullptr, nullptr);
}

RegStatus list(const WCHAR* rootName, const WCHAR* path, WideNames* names, const WCHAR* machine,
               DWORD room, LONG (*enumerate)(HKEY, DWORD, WCHAR*, DWORD*)) {
    *names = WideNames{};
    auto* name = static_cast<WCHAR*>(os::malloc(room * sizeof(WCHAR)));
    if (name == nullptr) return REG_STATUS_INDETERMINATE;
    HKEY root = nullptr;
    HKEY key = nullptr;
    RegStatus status = regResolveAndOpen(rootName, path, KEY_READ, machine, &root, &key);
    if (status != REG_STATUS_OK) {
        os::free(name);
        return status;
    }
    LONG enumerated = ERROR_SUCCESS;
    for (DWORD index = 0; enumerated == ERROR_SUCCESS; ++index) {
        DWORD size = room;
        enumerated = enumerate(key, index, name, &size);
        if (enumerated == ERROR_SUCCESS && !regAppendWide(names, name, size + 1))
            enumerated = ERROR_NOT_ENOUGH_MEMORY;
    }
    regClose(key, machine, root);
    os::free(name);
    status = enumerated == ERROR_NO_MORE_ITEMS ? REG_STATUS_OK : regMapStatus(enumerated);
    if (status != REG_STATUS_OK) regFreeWideNames(names);
    return status;
}

}  // namespace

RegStatus regListSubKeysWide(const WCHAR* rootName, const WCHAR* path, WideNames* names,
                             const WCHAR* machine) {
    return list(rootName, path, names, machine, REG_KEY_NAME_ROOM, enumerateKey);
}

RegStatus regListValueNamesWide(const WCHAR* rootName, const WCHAR* path, WideNames* names,
                                const WCHAR* machine) {
    return list(rootName, path, names, machine, REG_VALUE_NAME_ROOM, enumerateValue);
}

}  // namespace duz
