// The target's own facilities, under the same names and signatures as the os layer: on
// Windows the real API for the system functions and our own code over the C runtime for the
// runtime functions, on Linux our stand-ins for both. Only the os layer's bindings include
// this header.
#pragma once

#include <cstdlib>

#include "os.h"

#ifdef _WIN32
// ntdll's, which mingw-w64's user-mode headers do not declare.
extern "C" NTSTATUS NTAPI NtQueryKey(HANDLE key, KEY_INFORMATION_CLASS infoClass, PVOID info,
                                     ULONG length, PULONG needed);
extern "C" NTSTATUS NTAPI NtDeleteKey(HANDLE key);
extern "C" NTSTATUS NTAPI RtlFormatCurrentUserKeyPath(PUNICODE_STRING path);
#endif

// On Linux the stand-ins live in a shared library of their own, which every copy of the JNI
// library in a process uses, so these are the names it exports.
#ifdef _WIN32
#define DUZ_TARGET_EXPORT
#else
#define DUZ_TARGET_EXPORT __attribute__((visibility("default")))
#endif

namespace duz::target {
using os::FileStatus;
#define DUZ_TARGET_DECLARE(result, name, params, args, failure) DUZ_TARGET_EXPORT result name params;
#ifdef _WIN32
#define DUZ_TARGET_USE_SYSTEM(result, name, params, args, failure) using ::name;
DUZ_OS_SYSTEM_FUNCTIONS(DUZ_TARGET_USE_SYSTEM)
#undef DUZ_TARGET_USE_SYSTEM
#else
DUZ_OS_SYSTEM_FUNCTIONS(DUZ_TARGET_DECLARE)
#endif
DUZ_OS_RUNTIME_FUNCTIONS(DUZ_TARGET_DECLARE)
#undef DUZ_TARGET_DECLARE
#undef DUZ_TARGET_EXPORT
}  // namespace duz::target

namespace target = duz::target;
