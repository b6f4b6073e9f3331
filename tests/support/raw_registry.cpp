#include "raw_registry.h"

RawValue readRawValue(HKEY root, const std::string& path, const char* name) {
    RawValue value;
    HKEY key = nullptr;
    value.result = os::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key);
    if (value.result != ERROR_SUCCESS) return value;
    DWORD size = 0;
    value.result = os::RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.result =
            os::RegQueryValueExA(key, name, nullptr, &value.type, value.bytes.data(), &size);
        value.bytes.resize(size);
    }
    os::RegCloseKey(key);
    return value;
}

LONG writeRawValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    LONG result = os::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    result = os::RegSetValueExA(key, name, 0, type, bytes.data(),
                                static_cast<DWORD>(bytes.size()));
    os::RegCloseKey(key);
    return result;
}

LONG createRawKey(HKEY root, const std::string& path, const char* keyClass) {
    std::string classText = keyClass ? keyClass : "";
    HKEY key = nullptr;
    const LONG result = os::RegCreateKeyExA(root, path.c_str(), 0,
                                            keyClass ? classText.data() : nullptr,
                                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr);
    if (result == ERROR_SUCCESS) os::RegCloseKey(key);
    return result;
}

bool rawKeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    os::RegCloseKey(key);
    return true;
}

std::vector<BYTE> textBytes(const std::string& text) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::vector<BYTE> bytesOf(const char* data, size_t size) {
    return std::vector<BYTE>(data, data + size);
}
