// The ntdll names that the os layer uses and that mingw-w64's user-mode headers lack, as
// Windows defines them.
#pragma once

#include <windows.h>
#include <winternl.h>

enum KEY_INFORMATION_CLASS {
    KeyBasicInformation,
    KeyNodeInformation,
    KeyFullInformation,
    KeyNameInformation,
    KeyCachedInformation,
    KeyFlagsInformation,
    KeyVirtualizationInformation,
    KeyHandleTagsInformation,
    KeyTrustInformation,
    KeyLayerInformation,
    MaxKeyInfoClass,
};

// What NtQueryKey gives for KeyNameInformation: the key's full name, such as
// \REGISTRY\MACHINE\SOFTWARE, in UTF-16 without a terminator; the length is in bytes.
struct KEY_NAME_INFORMATION {
    ULONG NameLength;
    WCHAR Name[1];
};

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
