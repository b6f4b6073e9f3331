// The one layer through which the system's code reaches the operating system: the Windows
// registry (with ntdll's NtQueryKey, which tells a key's full name, NtDeleteKey, which deletes
// the key a handle names, registry links included, and the full name of the current user's
// key), code-page, file and desktop functions and the C runtime, under their Windows
// names and types. The production build forwards each call to the target's own facility (the
// real API on Windows, our stand-ins on Linux); the test build links a recording,
// fault-injecting layer in its place.
#pragma once

#include <cstddef>

#ifdef _WIN32
#include <windows.h>

#include "windows/nt_types.h"
#else
#include "linux/win_types.h"
#endif

namespace duz::os {

// Windows keeps the length of a text in a 16-bit count of UTF-16 bytes, so no name, value or
// machine name of this many bytes or more fits: the runtime refuses or damages such
// environment texts, and the registry refuses such names.
constexpr size_t TEXT_LIMIT = 32767;

// What the runtime library's stat reports: the mode bits of a file, Windows style.
struct FileStatus {
    unsigned short st_mode;
};

// The environment: getenv is called with lockEnvironment held, across the lookup and the use
// of its result, and takes no lock itself; putenv is called without it and excludes every
// lookup while it changes the environment.
//
// resetRegistryStandIn empties the Linux stand-in registry back to its empty roots; on
// Windows it touches nothing and returns ERROR_NOT_SUPPORTED, as the real registry is no
// stand-in to empty.
//
// Each entry: result type, name, parameter list, argument list, and how the function reports a
// failure:
//   FAILS_BY_RESULT    returns the Windows error code itself (the registry functions);
//   FAILS_BY_RELEASE   as FAILS_BY_RESULT, but the handle is released whatever it returns;
//   FAILS_BY_ZERO      returns 0 and leaves the code as the last error (errno on Linux);
//   FAILS_BY_MINUS_ONE returns -1 and leaves the code in errno;
//   FAILS_BY_NULL      returns a null pointer;
//   NEVER_FAILS        reports nothing.
// The functions that Windows itself provides:
#define DUZ_OS_SYSTEM_FUNCTIONS(X)                                                                 \
    X(LONG, RegConnectRegistryA, (LPCSTR machine, HKEY key, PHKEY result), (machine, key, result), \
      FAILS_BY_RESULT)                                                                             \
    X(LONG, RegOpenKeyExA, (HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result),  \
      (key, subKey, options, access, result), FAILS_BY_RESULT)                                     \
    X(LONG, RegCreateKeyExA,                                                                       \
      (HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,      \
       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition),                         \
      (key, subKey, reserved, keyClass, options, access, security, result, disposition),           \
      FAILS_BY_RESULT)                                                                             \
    X(LONG, RegQueryValueExA,                                                                      \
      (HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size),          \
      (key, name, reserved, type, data, size), FAILS_BY_RESULT)                                    \
    X(LONG, RegSetValueExA,                                                                        \
      (HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size),           \
      (key, name, reserved, type, data, size), FAILS_BY_RESULT)                                    \
    X(LONG, RegEnumKeyA, (HKEY key, DWORD index, LPSTR name, DWORD size), (key, index, name, size), \
      FAILS_BY_RESULT)                                                                             \
    X(LONG, RegEnumValueA,                                                                         \
      (HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,        \
       LPBYTE data, LPDWORD dataSize),                                                             \
      (key, index, name, nameSize, reserved, type, data, dataSize), FAILS_BY_RESULT)               \
    X(LONG, RegDeleteKeyA, (HKEY key, LPCSTR subKey), (key, subKey), FAILS_BY_RESULT)              \
    X(LONG, RegDeleteValueA, (HKEY key, LPCSTR name), (key, name), FAILS_BY_RESULT)                \
    X(LONG, RegConnectRegistryW, (LPCWSTR machine, HKEY key, PHKEY result),                      \
      (machine, key, result), FAILS_BY_RESULT)                                                     \
    X(LONG, RegOpenKeyExW, (HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result), \
      (key, subKey, options, access, result), FAILS_BY_RESULT)                                     \
    X(LONG, RegCreateKeyExW,                                                                       \
      (HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,    \
       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition),                         \
      (key, subKey, reserved, keyClass, options, access, security, result, disposition),           \
      FAILS_BY_RESULT)                                                                             \
    X(LONG, RegQueryValueExW,                                                                      \
      (HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size),         \
      (key, name, reserved, type, data, size), FAILS_BY_RESULT)                                    \
    X(LONG, RegSetValueExW,                                                                        \
      (HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size),          \
      (key, name, reserved, type, data, size), FAILS_BY_RESULT)                                    \
    X(LONG, RegEnumKeyExW,                                                                         \
      (HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,    \
       LPDWORD classSize, PFILETIME lastWrite),                                                    \
      (key, index, name, nameSize, reserved, keyClass, classSize, lastWrite), FAILS_BY_RESULT)     \
    X(LONG, RegEnumValueW,                                                                         \
      (HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,       \
       LPBYTE data, LPDWORD dataSize),                                                             \
      (key, index, name, nameSize, reserved, type, data, dataSize), FAILS_BY_RESULT)               \
    X(LONG, RegDeleteKeyW, (HKEY key, LPCWSTR subKey), (key, subKey), FAILS_BY_RESULT)             \
    X(LONG, RegDeleteValueW, (HKEY key, LPCWSTR name), (key, name), FAILS_BY_RESULT)               \
    X(LONG, RegQueryInfoKeyW,                                                                      \
      (HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subkeys,            \
       LPDWORD longestSubkeyName, LPDWORD longestSubkeyClass, LPDWORD values,                      \
       LPDWORD longestValueName, LPDWORD longestData, LPDWORD securityDescriptorSize,              \
       PFILETIME lastWrite),                                                                       \
      (key, keyClass, classSize, reserved, subkeys, longestSubkeyName, longestSubkeyClass, values, \
       longestValueName, longestData, securityDescriptorSize, lastWrite),                          \
      FAILS_BY_RESULT)                                                                             \
    X(LONG, RegCloseKey, (HKEY key), (key), FAILS_BY_RELEASE)                                      \
    X(NTSTATUS, NtQueryKey,                                                                        \
      (HANDLE key, KEY_INFORMATION_CLASS infoClass, PVOID info, ULONG length, PULONG needed),      \
      (key, infoClass, info, length, needed), FAILS_BY_RESULT)                                     \
    X(NTSTATUS, NtDeleteKey, (HANDLE key), (key), FAILS_BY_RESULT)                                 \
    X(NTSTATUS, RtlFormatCurrentUserKeyPath, (PUNICODE_STRING path), (path), FAILS_BY_RESULT)      \
    X(void, RtlFreeUnicodeString, (PUNICODE_STRING text), (text), NEVER_FAILS)                     \
    X(BOOL, InitializeSecurityDescriptor, (PSECURITY_DESCRIPTOR descriptor, DWORD revision),       \
      (descriptor, revision), FAILS_BY_ZERO)                                                       \
    X(int, WideCharToMultiByte,                                                                    \
      (UINT codePage, DWORD flags, LPCWCH source, int sourceLength, LPSTR target,                  \
       int targetLength, LPCCH defaultChar, LPBOOL usedDefault),                                   \
      (codePage, flags, source, sourceLength, target, targetLength, defaultChar, usedDefault),     \
      FAILS_BY_ZERO)                                                                               \
    X(int, MultiByteToWideChar,                                                                    \
      (UINT codePage, DWORD flags, LPCCH source, int sourceLength, LPWSTR target, int targetLength), \
      (codePage, flags, source, sourceLength, target, targetLength), FAILS_BY_ZERO)                \
    X(BOOL, IsDBCSLeadByte, (BYTE testChar), (testChar), NEVER_FAILS)                              \
    X(UINT, GetWindowsDirectoryA, (LPSTR buffer, UINT size), (buffer, size), FAILS_BY_ZERO)        \
    X(LRESULT, SendMessageTimeoutA,                                                                \
      (HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,          \
       PDWORD_PTR result),                                                                         \
      (window, message, wParam, lParam, flags, timeout, result), FAILS_BY_ZERO)                 \
    X(BOOL, MoveFileExW, (LPCWSTR existing, LPCWSTR replacement, DWORD flags),                    \
      (existing, replacement, flags), FAILS_BY_ZERO)                                               \
    X(DWORD, GetLastError, (), (), NEVER_FAILS)
// The runtime library's functions, and the lock around its environment, which each target
// provides in its own code:
#define DUZ_OS_RUNTIME_FUNCTIONS(X)                                                                \
    X(void*, malloc, (size_t size), (size), FAILS_BY_NULL)                                         \
    X(void, free, (void* block), (block), NEVER_FAILS)                                             \
    X(int, chdir, (const char* path), (path), FAILS_BY_MINUS_ONE)                                  \
    X(int, stat, (const char* path, FileStatus* status), (path, status), FAILS_BY_MINUS_ONE)       \
    X(void, perror, (const char* message), (message), NEVER_FAILS)                                 \
    X(const char*, getenv, (const char* name), (name), FAILS_BY_NULL)                              \
    X(int, putenv, (const char* text), (text), FAILS_BY_MINUS_ONE)                                 \
    X(void, lockEnvironment, (), (), NEVER_FAILS)                                                  \
    X(void, unlockEnvironment, (), (), NEVER_FAILS)                                                \
    X(LONG, resetRegistryStandIn, (), (), FAILS_BY_RESULT)

#define DUZ_OS_FUNCTIONS(X) DUZ_OS_SYSTEM_FUNCTIONS(X) DUZ_OS_RUNTIME_FUNCTIONS(X)

#define DUZ_OS_DECLARE(result, name, params, args, failure) result name params;
DUZ_OS_FUNCTIONS(DUZ_OS_DECLARE)
#undef DUZ_OS_DECLARE

}  // namespace duz::os

// The system's code calls the layer as os::; its symbols stay inside the project's namespace.
namespace os = duz::os;
