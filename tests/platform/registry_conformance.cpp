#include "registry_conformance.h"

#include <cerrno>

#ifndef _WIN32
#include "linux/registry/key_info.h"
#endif

LONG openKey(HKEY root, const std::string& path, OpenedKey* opened, REGSAM access) {
    return os::RegOpenKeyExA(root, path.c_str(), 0, access, &opened->handle);
}

LONG createKey(HKEY root, const std::string& path, OpenedKey* opened, const char* keyClass,
               DWORD* disposition) {
    std::string classText = keyClass ? keyClass : "";
    return os::RegCreateKeyExA(root, path.c_str(), 0, keyClass ? classText.data() : nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &opened->handle, disposition);
}

// The os layer does not offer RegQueryInfoKeyA, since no routine reads a class text; the
// test reaches the target's own.
std::string classOf(HKEY root, const std::string& path) {
    OpenedKey opened;
    LONG result = openKey(root, path, &opened, KEY_READ);
    char text[256] = {};
    DWORD size = sizeof text;
    if (result == ERROR_SUCCESS) {
#ifdef _WIN32
        result = ::RegQueryInfoKeyA(opened.handle, text, &size, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
#else
        result = target::RegQueryInfoKeyA(opened.handle, text, &size, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
#endif
    }
    if (result != ERROR_SUCCESS) return "(error " + std::to_string(result) + ")";
    return text;
}

#ifdef _WIN32
DWORD lastErrorCode() { return GetLastError(); }
void setLastErrorCode(DWORD code) { SetLastError(code); }
#else
// The Linux stand-ins keep the last error in errno.
DWORD lastErrorCode() { return static_cast<DWORD>(errno); }
void setLastErrorCode(DWORD code) { errno = static_cast<int>(code); }
#endif
