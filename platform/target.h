// The target's own facilities, under the same names and signatures as the os layer:
// on Windows the real API and C runtime (with our own code where the runtime falls short),
// on Linux our stand-ins. Only the os layer's implementations include this header.
#pragma once

#include <cstdlib>

#include "os.h"

#ifdef _WIN32
// ntdll's, which mingw-w64's user-mode headers do not declare.
extern "C" NTSTATUS NTAPI NtQueryKey(HANDLE key, KEY_INFORMATION_CLASS infoClass, PVOID info,
                                     ULONG length, PULONG needed);
#endif

namespace target {
#ifdef _WIN32
using ::InitializeSecurityDescriptor;
using ::GetWindowsDirectoryA;
using ::MultiByteToWideChar;
using ::NtQueryKey;
using ::RegCloseKey;
using ::RegConnectRegistryA;
using ::RegCreateKeyExA;
using ::RegDeleteKeyA;
using ::RegDeleteValueA;
using ::RegEnumKeyA;
using ::RegEnumValueA;
using ::RegOpenKeyExA;
using ::RegQueryValueExA;
using ::RegSetValueExA;
using ::SendMessageTimeoutA;
using ::WideCharToMultiByte;
using ::free;
using ::malloc;
using os::FileStatus;
int chdir(const char* path);
int stat(const char* path, FileStatus* status);
void perror(const char* message);
const char* getenv(const char* name);
int putenv(const char* text);
void lockEnvironment();
void unlockEnvironment();
#else
using os::FileStatus;
#define DUZ_TARGET_DECLARE(result, name, params, args) result name params;
DUZ_OS_FUNCTIONS(DUZ_TARGET_DECLARE)
#undef DUZ_TARGET_DECLARE
#endif
}  // namespace target
