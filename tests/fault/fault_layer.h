// Test binding of the os layer: every call is counted and recorded, the n-th call of a chosen
// function can be made to fail with a chosen code, and every registry handle and heap block
// handed out is tracked until it is closed or freed. The functions are plain C so that a test
// can also reach them in the fault-injecting build of the shared library.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define DUZ_FAULT_API extern "C" __declspec(dllexport)
#else
#define DUZ_FAULT_API extern "C" __attribute__((visibility("default")))
#endif

// The functions of the os layer, in the order of its list.
enum DuzOsCall {
    DUZ_RegConnectRegistryA,
    DUZ_RegOpenKeyExA,
    DUZ_RegCreateKeyExA,
    DUZ_RegQueryValueExA,
    DUZ_RegSetValueExA,
    DUZ_RegEnumKeyA,
    DUZ_RegEnumValueA,
    DUZ_RegDeleteKeyA,
    DUZ_RegDeleteValueA,
    DUZ_RegCloseKey,
    DUZ_NtQueryKey,
    DUZ_InitializeSecurityDescriptor,
    DUZ_WideCharToMultiByte,
    DUZ_MultiByteToWideChar,
    DUZ_GetWindowsDirectoryA,
    DUZ_SendMessageTimeoutA,
    DUZ_malloc,
    DUZ_free,
    DUZ_chdir,
    DUZ_stat,
    DUZ_perror,
    DUZ_getenv,
    DUZ_putenv,
    DUZ_lockEnvironment,
    DUZ_unlockEnvironment,
    DUZ_OS_CALL_COUNT
};

// Forgets every recorded call and planned failure; tracked handles and blocks stay tracked.
DUZ_FAULT_API void duzFaultReset();
// From the next call on, the nth call (1 = the next one) of the function fails with the code
// instead of reaching the target: a registry function returns the code, a function that
// reports failure by 0, -1 or null returns that and leaves the code as last error or errno.
// With everyAfter set, every later call fails too.
DUZ_FAULT_API void duzFaultFail(int call, int nth, int32_t code, int everyAfter);
// Calls of the function since the last reset.
DUZ_FAULT_API int duzFaultCallCount(int call);
// Registry handles that connect, open or create returned and that were not closed yet.
DUZ_FAULT_API int duzFaultOpenHandles();
// Heap blocks from os::malloc not freed yet.
DUZ_FAULT_API int duzFaultOpenAllocations();

