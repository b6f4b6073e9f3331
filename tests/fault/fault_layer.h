// Test binding of the os layer: every call is counted and recorded, the n-th call of a chosen
// function can be made to fail with a chosen code, and every registry handle and heap block
// handed out is tracked until it is closed or freed. The functions are plain C so that a test
// can also reach them in the fault-injecting build of the shared library.
#pragma once

#include <cstdint>

#include "os.h"

#ifdef _WIN32
#define DUZ_FAULT_API extern "C" __declspec(dllexport)
#else
#define DUZ_FAULT_API extern "C" __attribute__((visibility("default")))
#endif

// The functions of the os layer, one number each, in the order of its list.
enum DuzOsCall {
#define DUZ_FAULT_CALL_ID(result, name, params, args, failure) DUZ_##name,
    DUZ_OS_FUNCTIONS(DUZ_FAULT_CALL_ID)
#undef DUZ_FAULT_CALL_ID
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

// What the log holds of a call, in plain C for tests that load the library: the same fields as
// the log's own record (fault_record.h), the text cut to the room given.
struct DuzFaultCall {
    uintptr_t window;
    uint32_t number;
    uint32_t count;
    uint32_t options;
    int textNull;
    char text[256];
};
// The newest logged call of the function; 0 when there is none.
DUZ_FAULT_API int duzFaultLastCall(int call, DuzFaultCall* out);

