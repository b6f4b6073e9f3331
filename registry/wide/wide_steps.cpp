#include "wide_steps.h"

#include <cstring>

namespace duz {

size_t regWideLength(const WCHAR* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

bool regAppendWide(WideNames* names, const WCHAR* units, size_t count) {
    if (names->length + count > names->capacity) {
        size_t capacity = names->capacity > 0 ? names->capacity : 256;
        while (capacity < names->length + count) capacity *= 2;
        auto* grown = static_cast<WCHAR*>(os::malloc(capacity * sizeof(WCHAR)));
        if (grown == nullptr) return false;
        if (names->length > 0) std::memcpy(grown, names->units, names->length * sizeof(WCHAR));
        os::free(names->units);
        names->units = grown;
        names->capacity = capacity;
    }
    if (count > 0) std::memcpy(names->units + names->length, units, count * sizeof(WCHAR));
    names->length += count;
    return true;
}

void regFreeWideNames(WideNames* names) {
    os::free(names->units);
    *names = WideNames{};
}

namespace {

// The longest root-key name, HKEY_CURRENT_CONFIG, with room to tell a longer one.
constexpr size_t ROOT_NAME_ROOM = 24;

// The root-key name as ASCII bytes, which every root's name is; 0 for any other text.
size_t asciiRootName(const WCHAR* rootName, char (&ascii)[ROOT_NAME_ROOM]) {
    size_t length = 0;
    for (; rootName[length] != 0; ++length) {
        if (length == ROOT_NAME_ROOM || rootName[length] >= 0x80) return 0;
        ascii[length] = static_cast<char>(rootName[length]);
    }
    return length;
}

}  // namespace

const char* regRootNameWide(const WCHAR* rootName) {
    char ascii[ROOT_NAME_ROOM];
    const size_t length = asciiRootName(rootName, ascii);
    HKEY handle = nullptr;
    return length > 0 ? regRootKey(ascii, length, true, &handle) : nullptr;
}

RegStatus regResolveRootWide(const WCHAR* rootName, HKEY* root, const WCHAR* machine) {
    char ascii[ROOT_NAME_ROOM];
    const size_t length = asciiRootName(rootName, ascii);
    HKEY predefined = nullptr;
    if (length == 0 || regRootKey(ascii, length, true, &predefined) == nullptr)
        return REG_STATUS_INVALID_KEY;
    *root = predefined;
    if (machine == nullptr) return REG_STATUS_OK;
    // As for the byte-string names: no computer has such a name.
    if (regWideLength(machine) >= os::TEXT_LIMIT) return REG_STATUS_NODE_UNREACHABLE;
    HKEY connected = nullptr;
    if (os::RegConnectRegistryW(machine, predefined, &connected) != ERROR_SUCCESS)
        return REG_STATUS_NODE_UNREACHABLE;
    *root = connected;
    return REG_STATUS_OK;
}

void regCloseWide(HKEY key, const WCHAR* machine, HKEY root) {
    if (key != nullptr) os::RegCloseKey(key);
    if (machine != nullptr && root != nullptr) os::RegCloseKey(root);
}

RegStatus regResolveAndOpenWide(const WCHAR* rootName, const WCHAR* path, REGSAM access,
                                const WCHAR* machine, HKEY* root, HKEY* key,
                                RegStatus (*mapping)(LONG)) {
    const RegStatus resolved = regResolveRootWide(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG opened = os::RegOpenKeyExW(*root, path, 0, access, key);
    if (opened == ERROR_SUCCESS) return REG_STATUS_OK;
    *key = nullptr;
    regCloseWide(nullptr, machine, *root);
    return mapping(opened);
}

RegStatus regResolveAndCreateWide(const WCHAR* rootName, const WCHAR* path,
                                  const WCHAR* machine, HKEY* root, HKEY* key) {
    const RegStatus resolved = regResolveRootWide(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG created = regCreateWithSettingsWide(*root, path, key);
    if (created == ERROR_SUCCESS) return REG_STATUS_OK;
    *key = nullptr;
    regCloseWide(nullptr, machine, *root);
    return regMapCreationStatus(created);
}

LONG regCreateWithSettingsWide(HKEY root, const WCHAR* path, HKEY* key) {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
    regInitSecurityAttributes(&attributes, &descriptor);
    WCHAR keyClass[sizeof REG_KEY_CLASS];
    for (size_t i = 0; i < sizeof REG_KEY_CLASS; ++i)
        keyClass[i] = static_cast<WCHAR>(REG_KEY_CLASS[i]);
    DWORD disposition = 0;
    return os::RegCreateKeyExW(root, path, 0, keyClass, REG_OPTION_NON_VOLATILE,
                               REG_CREATE_ACCESS, &attributes, key, &disposition);
}

RegStatus regMapValueStatus(LONG windowsResult) {
    return windowsResult == ERROR_FILE_NOT_FOUND ? REG_STATUS_VALUE_NOT_FOUND
                                                 : regMapStatus(windowsResult);
}

LONG regQueryWholeValue(HKEY key, const WCHAR* valueName, BYTE** data, DWORD* byteCount,
                        DWORD* type) {
    DWORD size = 0;
    LONG queried = os::RegQueryValueExW(key, valueName, nullptr, type, nullptr, &size);
    // Asked again while the value grows between the two calls.
    while (queried == ERROR_SUCCESS) {
        DWORD capacity = size;
        // One byte at least, so that the block of an empty value is not null.
        auto* block = static_cast<BYTE*>(os::malloc(capacity > 0 ? capacity : 1));
        if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
        size = capacity;
        queried = os::RegQueryValueExW(key, valueName, nullptr, type, block, &size);
        if (queried == ERROR_SUCCESS) {
            *data = block;
            *byteCount = size;
            return ERROR_SUCCESS;
        }
        os::free(block);
        if (queried != ERROR_MORE_DATA) break;
        queried = ERROR_SUCCESS;
    }
    return queried;
}

LONG regSetValueDataWide(HKEY key, const WCHAR* valueName, DWORD type, const BYTE* data, DWORD byteCount) {
    if (!regIsStringType(type) || byteCount == 0)
        return os::RegSetValueExW(key, valueName, 0, type, data, byteCount);
    constexpr size_t GUARD = sizeof(WCHAR);
    const size_t blockSize = GUARD + byteCount + 1 + GUARD;
    auto* block = static_cast<BYTE*>(os::malloc(blockSize));
    if (block == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    std::memset(block, 0xFF, blockSize);
    std::memcpy(block + GUARD, data, byteCount);
    const LONG written = os::RegSetValueExW(key, valueName, 0, type, block + GUARD, byteCount);
    os::free(block);
    return written;
}

bool regIsRootPathWide(const WCHAR* path) {
    while (*path == '\\') ++path;
    return *path == 0;
}

size_t regTrimmedLength(const WCHAR* path) {
    size_t length = regWideLength(path);
    while (length > 0 && path[length - 1] == '\\') --length;
    return length;
}

}  // namespace duz
