// The name lists of a key's subkeys and values: counted in a first pass so the array is
// allocated once at its exact size, filled in a second, and owned by the caller afterwards.
#include <cstring>

#include "registry_internal.h"

using namespace duz;

namespace {

// Every subkey name is handed out in a block of this size, zero-filled behind the name.
constexpr size_t SUBKEY_NAME_SIZE = REG_NAME_CAPACITY + 1;

// One enumeration step: the name at index into buffer, its length without the terminator
// into *length. Returns the Windows result.
typedef LONG (*EnumerateName)(HKEY key, DWORD index, char* buffer, DWORD* length);
// A heap copy of the name, in the block the list hands out for it; null when out of memory.
typedef char* (*CopyName)(const char* name, DWORD length);

LONG enumerateSubKey(HKEY key, DWORD index, char* buffer, DWORD* length) {
    const LONG result = os::RegEnumKeyA(key, index, buffer, REG_NAME_CAPACITY);
    *length = static_cast<DWORD>(std::strlen(buffer));
    return result;
}

LONG enumerateValue(HKEY key, DWORD index, char* buffer, DWORD* length) {
    *length = REG_NAME_CAPACITY;
    return os::RegEnumValueA(key, index, buffer, length, nullptr, nullptr, nullptr, nullptr);
}

char* copySubKeyName(const char* name, DWORD length) {
    char* block = static_cast<char*>(os::malloc(SUBKEY_NAME_SIZE));
    if (block == nullptr) return nullptr;
    std::memset(block, 0, SUBKEY_NAME_SIZE);
    std::memcpy(block, name, length);
    return block;
}

char* copyValueName(const char* name, DWORD length) {
    char* block = static_cast<char*>(os::malloc(size_t{length} + 1));
    if (block == nullptr) return nullptr;
    std::memcpy(block, name, length);
    block[length] = '\0';
    return block;
}

// Both listings: open the key, count, allocate the array, fill it. A failed allocation ends
// the listing with an empty list and ERROR_NOT_ENOUGH_MEMORY, which the usual mapping makes
// 29.
RegStatus listNames(const char* rootName, const char* subKey, char*** names, int32_t* count,
                    const char* machine, EnumerateName enumerate, CopyName copy) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    *names = nullptr;
    *count = 0;
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return regCloseAndMap(nullptr, opened, machine, root);

    char buffer[REG_NAME_CAPACITY + 1] = {};
    DWORD length = 0;
    int32_t found = 0;
    LONG result = ERROR_SUCCESS;
    while ((result = enumerate(key, static_cast<DWORD>(found), buffer, &length)) == ERROR_SUCCESS)
        ++found;
    if (result != ERROR_NO_MORE_ITEMS) return regCloseAndMap(key, result, machine, root);
    if (found == 0) return regCloseAndMap(key, ERROR_SUCCESS, machine, root);

    char** list = static_cast<char**>(os::malloc(sizeof(char*) * static_cast<size_t>(found)));
    if (list == nullptr) return regCloseAndMap(key, ERROR_NOT_ENOUGH_MEMORY, machine, root);
    for (int32_t i = 0; i < found; ++i) list[i] = nullptr;
    *names = list;
    *count = found;

    // A key that lost entries since the count ends with 259 here, which maps to 29; one that
    // gained entries is listed as far as the count goes.
    for (int32_t i = 0; i < found; ++i) {
        result = enumerate(key, static_cast<DWORD>(i), buffer, &length);
        if (result != ERROR_SUCCESS) return regCloseAndMap(key, result, machine, root);
        list[i] = copy(buffer, length);
        if (list[i] == nullptr) {
            regFreeNameList(list, found);
            *names = nullptr;
            *count = 0;
            return regCloseAndMap(key, ERROR_NOT_ENOUGH_MEMORY, machine, root);
        }
    }
    return regCloseAndMap(key, ERROR_SUCCESS, machine, root);
}

}  // namespace

RegStatus regListSubKeys(const char* rootName, const char* subKey, char*** names,
                         int32_t* count, const char* machine) {
    return listNames(rootName, subKey, names, count, machine, enumerateSubKey, copySubKeyName);
}

RegStatus regListValueNames(const char* rootName, const char* subKey, char*** names,
                            int32_t* count, const char* machine) {
    return listNames(rootName, subKey, names, count, machine, enumerateValue, copyValueName);
}

void regFreeNameList(char** names, int32_t count) {
    if (names == nullptr || count <= 0) return;
    for (int32_t i = 0; i < count; ++i)
        if (names[i] != nullptr) os::free(names[i]);
    os::free(names);
}
