#include "raw_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>


LONG openKey(HKEY root, const std::string& path, OpenedKey* opened, REGSAM access) {
    return os::RegOpenKeyExA(root, path.c_str(), 0, access, &opened->handle);
}

LONG createAndOpenKey(HKEY root, const std::string& path, OpenedKey* opened,
                      const char* keyClass, DWORD* disposition) {
    std::string classText = keyClass ? keyClass : "";
    return os::RegCreateKeyExA(root, path.c_str(), 0, keyClass ? classText.data() : nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &opened->handle, disposition);
}

namespace {

// Opens the key and queries the value twice, for its size and then for its bytes, through
// the ANSI or the wide functions.
template <typename Text, typename Open, typename Query>
RawValue readWith(HKEY root, const Text* path, const Text* name, Open open, Query query) {
    RawValue value;
    HKEY key = nullptr;
    value.result = open(root, path, 0, KEY_READ, &key);
    if (value.result != ERROR_SUCCESS) return value;
    DWORD size = 0;
    value.result = query(key, name, nullptr, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.result = query(key, name, nullptr, &value.type, value.bytes.data(), &size);
        value.bytes.resize(size);
    }
    os::RegCloseKey(key);
    return value;
}

}  // namespace

RawValue readRawValue(HKEY root, const std::string& path, const char* name) {
    return readWith(root, path.c_str(), name, os::RegOpenKeyExA, os::RegQueryValueExA);
}

LONG writeRawValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    LONG result = os::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    std::vector<BYTE> padded(bytes);
    // The extra zero is not counted in the length passed below: for the single byte 61, two bytes
    // lie in memory and one is written. It also keeps data() non-null when bytes is empty.
    padded.push_back(0);
    result = os::RegSetValueExA(key, name, 0, type, padded.data(),
                                static_cast<DWORD>(bytes.size()));
    os::RegCloseKey(key);
    return result;
}

LONG createRawKey(HKEY root, const std::string& path, const char* keyClass) {
    OpenedKey key;
    std::string classText = keyClass ? keyClass : "";
    return os::RegCreateKeyExA(root, path.c_str(), 0, keyClass ? classText.data() : nullptr,
                               REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key.handle,
                               nullptr);
}

std::vector<std::string> subkeyNames(HKEY root, const std::string& path) {
    OpenedKey opened;
    std::vector<std::string> names;
    if (openKey(root, path, &opened, KEY_READ) != ERROR_SUCCESS) return names;
    // Room for any name the registry holds, longer ones than the library reads included.
    std::vector<char> name(32768);
    const DWORD size = static_cast<DWORD>(name.size());
    for (DWORD i = 0; os::RegEnumKeyA(opened.handle, i, name.data(), size) == ERROR_SUCCESS; ++i)
        names.emplace_back(name.data());
    return names;
}

bool keyExists(HKEY root, const std::string& path) {
    OpenedKey key;
    return openKey(root, path, &key, KEY_READ) == ERROR_SUCCESS;
}

RawValue storedValue(DWORD type, std::vector<BYTE> bytes) {
    return RawValue{ERROR_SUCCESS, type, std::move(bytes)};
}

RawValue readWideValue(HKEY root, const std::u16string& path, const std::u16string& name) {
    return readWith(root, reinterpret_cast<LPCWSTR>(path.c_str()),
                    reinterpret_cast<LPCWSTR>(name.c_str()), os::RegOpenKeyExW,
                    os::RegQueryValueExW);
}

std::string describe(const RawValue& value) {
    if (value.result != ERROR_SUCCESS) return "(not read: " + std::to_string(value.result) + ")";
    std::string text = "type " + std::to_string(value.type) + ":";
    for (BYTE b : value.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", b);
        text += hex;
    }
    return text;
}

namespace {

// A failure inside a helper reported at the line of the test that called it.
void expectSuccess(LONG result, const std::string& what, std::source_location caller) {
    if (result == ERROR_SUCCESS) return;
    ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
        << what << " gave " << result;
}

}  // namespace

void createKey(HKEY root, const std::string& path, const char* keyClass,
               std::source_location caller) {
    expectSuccess(createRawKey(root, path, keyClass), "creating " + path, caller);
}

void setValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
              const std::vector<BYTE>& bytes, std::source_location caller) {
    expectSuccess(writeRawValue(root, path, name.c_str(), type, bytes),
                  "writing " + name + " in " + path, caller);
}

std::vector<BYTE> textBytes(const std::string& text) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<BYTE> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }
