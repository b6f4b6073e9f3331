// The ntdll names that the os layer uses and that mingw-w64's user-mode headers lack, as
// Windows defines them.
#pragma once

#include <windows.h>
#include <winternl.h>

#include "key_information.h"

#ifndef STATUS_SUCCESS
#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#endif
#ifndef STATUS_BUFFER_OVERFLOW
#define STATUS_BUFFER_OVERFLOW (static_cast<NTSTATUS>(0x80000005L))
#endif
#ifndef STATUS_BUFFER_TOO_SMALL
#define STATUS_BUFFER_TOO_SMALL (static_cast<NTSTATUS>(0xC0000023L))
#endif
#ifndef STATUS_KEY_DELETED
#define STATUS_KEY_DELETED (static_cast<NTSTATUS>(0xC000017CL))
#endif
#ifndef STATUS_ACCESS_DENIED
#define STATUS_ACCESS_DENIED (static_cast<NTSTATUS>(0xC0000022L))
#endif
#ifndef STATUS_CANNOT_DELETE
#define STATUS_CANNOT_DELETE (static_cast<NTSTATUS>(0xC0000121L))
#endif
