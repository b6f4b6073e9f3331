#include "registry_conformance.h"

#include <cerrno>


LONG openKey(HKEY root, const std::string& path, OpenedKey* opened, REGSAM access) {
    return os::RegOpenKeyExA(root, path.c_str(), 0, access, &opened->handle);
}

LONG createKey(HKEY root, const std::string& path, OpenedKey* opened, const char* keyClass,
               DWORD* disposition) {
    std::string classText = keyClass ? keyClass : "";
    return os::RegCreateKeyExA(root, path.c_str(), 0, keyClass ? classText.data() : nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &opened->handle, disposition);
}

#ifdef _WIN32
DWORD lastErrorCode() { return GetLastError(); }
void setLastErrorCode(DWORD code) { SetLastError(code); }
#else
// The Linux stand-ins keep the last error in errno.
DWORD lastErrorCode() { return static_cast<DWORD>(errno); }
void setLastErrorCode(DWORD code) { errno = static_cast<int>(code); }
#endif
