// The Windows names, types and constants that the system's code uses, for the Linux
// build, where no Windows header exists. Sizes follow 64-bit Windows (LONG and DWORD are
// 32 bits, handles and WPARAM/LPARAM are pointer sized), so the same code computes the
// same results on both targets.
#pragma once

#include <cstddef>
#include <cstdint>

// Supplies fixed-width aliases, opaque handle types, plain structs and numeric macros; it defines
// no function and holds no state. The non-Windows branch of os.h includes it, and the function
// lists there spell their signatures in these names. Everything sits at global scope, as the
// Windows headers have it, and the macros ignore namespaces altogether. The aliases come first
// because the handles, structs and casts below are built from them.
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
// Linux's own wchar_t has 32 bits, so wide literals here need the u prefix, not L.
typedef char16_t WCHAR;
typedef char CHAR;
typedef DWORD REGSAM;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef BYTE* LPBYTE;
typedef BOOL* LPBOOL;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* LPCCH;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* LPCWCH;
typedef void* LPVOID;
typedef void* PVOID;
typedef void* HANDLE;
typedef uint32_t ULONG;
typedef ULONG* PULONG;
typedef int32_t NTSTATUS;
typedef uint16_t USHORT;
typedef WCHAR* PWSTR;
// Must hold a whole pointer: predefinedKey turns handles into this type and subtracts them.
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef DWORD_PTR* PDWORD_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

// Left incomplete, so HKEY and HWND are distinct pointer types that the compiler won't mix, though
// either converts to HANDLE.
struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
struct HWND__;
typedef HWND__* HWND;

// Predefined keys are sign-extended 32-bit values, as on 64-bit Windows.
#define DUZ_PREDEFINED_KEY(n) (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<intptr_t>(static_cast<LONG>(n)))))
// The step through LONG makes the sign spread: 0x80000000 becomes 0xFFFFFFFF80000000, not
// 0x0000000080000000.
#define HKEY_CLASSES_ROOT DUZ_PREDEFINED_KEY(0x80000000u)
#define HKEY_CURRENT_USER DUZ_PREDEFINED_KEY(0x80000001u)
// The numbers must stay consecutive: predefinedKey subtracts HKEY_CLASSES_ROOT, so this one gives
// 2, the LocalMachine slot of the store's roots.
#define HKEY_LOCAL_MACHINE DUZ_PREDEFINED_KEY(0x80000002u)
#define HKEY_USERS DUZ_PREDEFINED_KEY(0x80000003u)
#define HKEY_PERFORMANCE_DATA DUZ_PREDEFINED_KEY(0x80000004u)
#define HKEY_CURRENT_CONFIG DUZ_PREDEFINED_KEY(0x80000005u)
#define HKEY_DYN_DATA DUZ_PREDEFINED_KEY(0x80000006u)

#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xFFFF)))

struct SECURITY_DESCRIPTOR {
    BYTE Revision;
    BYTE Sbz1;
    WORD Control;
    void* Owner;
    void* Group;
    void* Sacl;
    void* Dacl;
};
typedef void* PSECURITY_DESCRIPTOR;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#include "key_information.h"

// A counted UTF-16 text of ntdll's; the length is in bytes.
struct UNICODE_STRING {
    // Counts bytes without a terminator: u"User" has 8. Sixteen bits hold at most 32767 whole
    // units.
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};
typedef UNICODE_STRING* PUNICODE_STRING;

struct FILETIME {
    // Low half first; the time is high * 2^32 + low. The struct is aligned to 4 bytes, so copy it
    // rather than read it through a 64-bit pointer.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* PFILETIME;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#define STATUS_BUFFER_OVERFLOW (static_cast<NTSTATUS>(0x80000005L))
// The cast matters where long has 64 bits: the bare literal is 3221225480, which would never equal
// the negative NTSTATUS of the same bits.
#define STATUS_INVALID_HANDLE (static_cast<NTSTATUS>(0xC0000008L))
#define STATUS_ACCESS_DENIED (static_cast<NTSTATUS>(0xC0000022L))
#define STATUS_INVALID_PARAMETER (static_cast<NTSTATUS>(0xC000000DL))
#define STATUS_NO_MEMORY (static_cast<NTSTATUS>(0xC0000017L))
#define STATUS_BUFFER_TOO_SMALL (static_cast<NTSTATUS>(0xC0000023L))
#define STATUS_CANNOT_DELETE (static_cast<NTSTATUS>(0xC0000121L))
#define STATUS_KEY_DELETED (static_cast<NTSTATUS>(0xC000017CL))

// Must be zero: the registry functions treat any nonzero status from openedKey as a failure and
// return it.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_BAD_NETPATH 53L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
// queryValue returns this with the needed size already stored, so a caller can enlarge its buffer
// and ask again.
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_KEY_DELETED 1018L
#define ERROR_CHILD_MUST_BE_VOLATILE 1021L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_PRIVILEGE_NOT_HELD 1314L
#define ERROR_NOACCESS 998L
#define ERROR_UNKNOWN_REVISION 1305L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
// The same number as REG_DWORD, so one switch can't have a case for both.
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_FULL_RESOURCE_DESCRIPTOR 9
#define REG_RESOURCE_REQUIREMENTS_LIST 10
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_OPEN_LINK 0x00000008L
// Dispositions, not options, though 1 and 2 also appear among the options above; they travel in
// separate parameters.
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define READ_CONTROL 0x00020000L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
// READ_CONTROL with query, enumerate and notify: 0x20000 + 0x1 + 0x8 + 0x10. KEY_WRITE also
// contains READ_CONTROL, so a nonzero overlap with either mask doesn't prove that right; test the
// single bits.
#define KEY_READ 0x00020019L
#define KEY_WRITE 0x00020006L
#define KEY_ALL_ACCESS 0x000F003FL
#define KEY_EXECUTE 0x00020019L
// Neither view flag lies within KEY_ALL_ACCESS, so masking with that drops them.
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define DELETE 0x00010000L
#define MAXIMUM_ALLOWED 0x02000000L
#define GENERIC_ALL 0x10000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_READ 0x80000000L

#define SECURITY_DESCRIPTOR_REVISION 1

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008

// Stands for the current ANSI code page rather than numbering one, unlike CP_UTF8.
#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001

#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE 0x001A
#define SMTO_NORMAL 0x0000
#define SMTO_ABORTIFHUNG 0x0002
