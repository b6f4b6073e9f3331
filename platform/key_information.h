// NtQueryKey's information classes and the record of a key's full name, as Windows defines
// them; neither mingw-w64's user-mode headers nor Linux have them. Included after the Windows
// types (ULONG, WCHAR) are known.
#pragma once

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
