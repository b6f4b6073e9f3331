// Temporary: every stand-in answers "not implemented" until it is written.
#include <cerrno>
#include <cstdlib>

#include "target.h"

namespace target {
// Zero is how these conversions report failure, and no output buffer is written.
int WideCharToMultiByte(UINT, DWORD, LPCWCH, int, LPSTR, int, LPCCH, LPBOOL) { return 0; }
int MultiByteToWideChar(UINT, DWORD, LPCCH, int, LPWSTR, int) { return 0; }
UINT GetWindowsDirectoryA(LPSTR, UINT) { return 0; }
LRESULT SendMessageTimeoutA(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR) { return 0; }
// Forwards to the C library, so its blocks pair with the free below.
void* malloc(size_t size) { return std::malloc(size); }
void free(void* block) { std::free(block); }
int chdir(const char*) { return -1; }
// A caller that inspects errno sees a missing file whatever the path, and the status structure
// stays untouched.
int stat(const char*, FileStatus*) { errno = ENOENT; return -1; }
void perror(const char*) {}
const char* getenv(const char*) { return nullptr; }
int putenv(const char*) { return -1; }
void lockEnvironment() {}
void unlockEnvironment() {}
}  // namespace target
