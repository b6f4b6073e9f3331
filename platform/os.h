// The one layer through which the system's code reaches the operating system: the Windows
// registry, code-page and desktop functions and the C runtime, under their Windows names and
// types. The production build forwards each call to the target's own facility (the real API
// on Windows, our stand-ins on Linux); the test build links a recording, fault-injecting
// layer in its place.
#pragma once

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
#include "linux/win_types.h"
#endif

namespace os {

// What the runtime library's stat reports: the mode bits of a file, Windows style.
struct FileStatus {
    unsigned short st_mode;
};

// The environment: getenv is called with lockEnvironment held, across the lookup and the use
// of its result, and takes no lock itself; putenv is called without it and excludes every
// lookup while it changes the environment.
//
// Each entry: result type, name, parameter list, argument list.
#define DUZ_OS_FUNCTIONS(X)                                                                        \
    X(LONG, RegConnectRegistryA, (LPCSTR machine, HKEY key, PHKEY result), (machine, key, result)) \
    X(LONG, RegOpenKeyExA, (HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result),  \
      (key, subKey, options, access, result))                                                      \
    X(LONG, RegCreateKeyExA,                                                                       \
      (HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,      \
       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition),                         \
      (key, subKey, reserved, keyClass, options, access, security, result, disposition))           \
    X(LONG, RegQueryValueExA,                                                                      \
      (HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size),          \
      (key, name, reserved, type, data, size))                                                     \
    X(LONG, RegSetValueExA,                                                                        \
      (HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size),           \
      (key, name, reserved, type, data, size))                                                     \
    X(LONG, RegEnumKeyA, (HKEY key, DWORD index, LPSTR name, DWORD size), (key, index, name, size)) \
    X(LONG, RegEnumValueA,                                                                         \
      (HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,        \
       LPBYTE data, LPDWORD dataSize),                                                             \
      (key, index, name, nameSize, reserved, type, data, dataSize))                                \
    X(LONG, RegDeleteKeyA, (HKEY key, LPCSTR subKey), (key, subKey))                               \
    X(LONG, RegDeleteValueA, (HKEY key, LPCSTR name), (key, name))                                 \
    X(LONG, RegCloseKey, (HKEY key), (key))                                                        \
    X(BOOL, InitializeSecurityDescriptor, (PSECURITY_DESCRIPTOR descriptor, DWORD revision),       \
      (descriptor, revision))                                                                      \
    X(int, WideCharToMultiByte,                                                                    \
      (UINT codePage, DWORD flags, LPCWCH source, int sourceLength, LPSTR target,                  \
       int targetLength, LPCCH defaultChar, LPBOOL usedDefault),                                   \
      (codePage, flags, source, sourceLength, target, targetLength, defaultChar, usedDefault))     \
    X(int, MultiByteToWideChar,                                                                    \
      (UINT codePage, DWORD flags, LPCCH source, int sourceLength, LPWSTR target, int targetLength), \
      (codePage, flags, source, sourceLength, target, targetLength))                               \
    X(UINT, GetWindowsDirectoryA, (LPSTR buffer, UINT size), (buffer, size))                       \
    X(LRESULT, SendMessageTimeoutA,                                                                \
      (HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,          \
       PDWORD_PTR result),                                                                         \
      (window, message, wParam, lParam, flags, timeout, result))                                   \
    X(void*, malloc, (size_t size), (size))                                                        \
    X(void, free, (void* block), (block))                                                          \
    X(int, chdir, (const char* path), (path))                                                      \
    X(int, stat, (const char* path, FileStatus* status), (path, status))                           \
    X(void, perror, (const char* message), (message))                                              \
    X(const char*, getenv, (const char* name), (name))                                             \
    X(int, putenv, (const char* text), (text))                                                     \
    X(void, lockEnvironment, (), ())                                                               \
    X(void, unlockEnvironment, (), ())

#define DUZ_OS_DECLARE(result, name, params, args) result name params;
DUZ_OS_FUNCTIONS(DUZ_OS_DECLARE)
#undef DUZ_OS_DECLARE

}  // namespace os
