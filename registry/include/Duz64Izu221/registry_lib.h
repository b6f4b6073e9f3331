// The registry library: every routine names its key by a root-key name ("HKEY_LOCAL_MACHINE",
// "HKEY_CURRENT_USER", "HKEY_USERS" or "HKEY_CLASSES_ROOT", in any letter case), an optional
// remote machine name (null for the local registry) and a subkey path below the root. Each
// routine resolves the root, connects, opens what it needs, does one job, closes everything
// again and returns a RegStatus. Nothing is kept between calls; any thread may call at once.
//
// Text arguments are zero-terminated byte strings of the ANSI code page and, but for the
// machine name, never null.
//
// The routines have C linkage, so C programs can call them too. On Windows the header brings
// <windows.h>; elsewhere it declares only the Windows types its routines name (HKEY, LONG,
// BYTE and the two security records), and no macro but its own.
#ifndef DUZ64IZU221_REGISTRY_LIB_H
#define DUZ64IZU221_REGISTRY_LIB_H

#include <stdint.h>

#include <Duz64Izu221/version.h>

#ifdef _WIN32
#include <windows.h>
#else
struct HKEY__;
typedef struct HKEY__* HKEY;
typedef int32_t LONG;
typedef uint8_t BYTE;
typedef struct SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES;
typedef struct SECURITY_DESCRIPTOR SECURITY_DESCRIPTOR;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// 0 for success, else one of the failure codes below; the value reads can also pass a Windows
// code through unmapped (see regGetValue and regGetValueOfKind).
typedef int32_t RegStatus;

enum {
    REG_STATUS_OK = 0,
    REG_STATUS_WRITE_ERROR = 21,
    REG_STATUS_KEY_NOT_FOUND = 22,
    REG_STATUS_PERMISSION_DENIED = 27,
    REG_STATUS_INDETERMINATE = 29,
    REG_STATUS_NODE_UNREACHABLE = 30,
    REG_STATUS_SHARING_VIOLATION = 53,
    REG_STATUS_LOCKING_VIOLATION = 54,
    REG_STATUS_INVALID_KEY = 60,
};

// Size of the value buffer that regGetValue and regGetValueOfKind fill. The query is offered
// REG_VALUE_CAPACITY bytes; the extra byte holds the zero byte behind a string value that
// fills the whole capacity, so a caller always finds one inside the buffer.
enum { REG_VALUE_CAPACITY = 4096, REG_VALUE_BUFFER_SIZE = REG_VALUE_CAPACITY + 1 };

// The class text of every key the library creates.
#define REG_KEY_CLASS "Application Global Data"
// Access of every key the library creates: KEY_READ | KEY_WRITE.
enum { REG_CREATE_ACCESS = 0x2001F };

// --- Root keys, remote machines and status codes ---

// Resolves the root-key name to its predefined handle and, for a non-null machine name,
// connects to that machine's registry. 0 with *root set; 60 for an unknown name (*root not
// written); 30 when the connection failed (nothing held).
RegStatus regResolveRoot(const char* rootName, HKEY* root, const char* machine);

// The usual mapping of a Windows result.
RegStatus regMapStatus(LONG windowsResult);

// The closing rule: closes the key when set, then the connected root when a machine was
// named and the root is set, and returns the usual mapping of the Windows result.
RegStatus regCloseAndMap(HKEY key, LONG windowsResult, const char* machine, HKEY root);

// The name of a status ("KeyNotFound", ...); "Indeterminate_OS_Error" for every code without
// a name of its own, 0 included. Never null, never to be freed.
const char* statusName(RegStatus status);

// Fills the record for a key creation: a descriptor of revision 1 with nothing in it, and
// inheritable handles. Returns InitializeSecurityDescriptor's result.
int32_t regInitSecurityAttributes(SECURITY_ATTRIBUTES* attributes,
                                  SECURITY_DESCRIPTOR* descriptor);

// --- Value read and string write ---

// Writes the text (up to its first zero byte, stored with it) as a REG_EXPAND_SZ value,
// creating every missing key on the path. An empty value name writes the default value.
RegStatus regSetExpandString(const char* rootName, const char* subKey, const char* valueName,
                             const char* text, const char* machine);

// Reads the raw bytes of a value of any type into buffer (REG_VALUE_BUFFER_SIZE bytes), with
// a zero byte behind the data unless it is REG_DWORD, REG_DWORD_BIG_ENDIAN or REG_MULTI_SZ.
// Statuses up to the opening of the key; after that the query's own Windows code unmapped
// (2 for a missing value), and 5 for a value of more than REG_VALUE_CAPACITY bytes. The
// buffer is untouched when the root, the connection or the open fails.
RegStatus regGetValue(const char* rootName, const char* subKey, const char* valueName,
                      char* buffer, const char* machine);

// --- Key and value management ---

// How value data is classified on reading and typed on writing.
typedef int32_t ValueKind;
enum {
    VALUE_KIND_STRING = 0,
    VALUE_KIND_NUMBER = 1,
    VALUE_KIND_MULTI_STRING = 2,
};

// Deletes the key only when it has neither subkeys nor values: 0 when deleted, 29 (key left in
// place) when it has either, 22 when it is missing. A failed open or enumeration gives its usual
// mapping, the deletion itself the deletion mapping (1314 gives 29).
RegStatus regDeleteEmptyKey(const char* rootName, const char* subKey, const char* machine);

// Deletes a key that has no subkeys (RegDeleteKeyA); a key with subkeys is refused (27).
// Deletion mapping: 1314 gives 29.
RegStatus regDeleteKey(const char* rootName, const char* subKey, const char* machine);

// Creates the key and every missing key on its path; an existing key is only opened.
// Creation mapping: 2 and 1314 give 29.
RegStatus regCreateKey(const char* rootName, const char* subKey, const char* machine);

// Tells whether the key exists: 0 with *exists 1 or 0 (a missing key or path is not a
// failure). *exists is untouched on 60 and 30 and 0 on every other failure.
RegStatus regKeyExists(const char* rootName, const char* subKey, int32_t* exists,
                       const char* machine);

// Writes byteCount bytes of data unchanged as a value of the given registry type, whatever the
// number, creating the key first; data must hold byteCount bytes. The value name is passed as
// it is: the empty name writes the default value.
RegStatus regSetValueBytes(const char* rootName, const char* subKey, const char* valueName,
                           const BYTE* data, int32_t byteCount, int32_t registryType,
                           const char* machine);

// Writes a value by ValueKind, creating the key first; the empty name writes the default
// value. Kind 0: the data up to its first zero byte, with that byte, as REG_EXPAND_SZ when
// expandable is non-zero and as REG_SZ when it is zero (so a string read back with
// regGetValueOfKind is written with the type it had); the byte count is not used, and the
// data must hold a zero byte. Kind 1: REG_DWORD and kind 2: REG_MULTI_SZ, with the caller's
// byte count. Any other kind writes no value and returns 0 once the key exists.
RegStatus regSetValueOfKind(const char* rootName, const char* subKey, const char* valueName,
                            const BYTE* data, ValueKind kind, int32_t byteCount,
                            int32_t expandable, const char* machine);

// Deletes one value; the name is passed as it is, the empty one naming the default value. 22
// for a missing key or value.
RegStatus regDeleteValue(const char* rootName, const char* subKey, const char* valueName,
                         const char* machine);

// Reads a value into buffer (REG_VALUE_BUFFER_SIZE bytes) with its ValueKind, byte count and
// expandable flag (1 only for REG_EXPAND_SZ); a string kind gets a zero byte behind its data,
// inside the buffer even when the data fills the whole capacity. Statuses up to the opening
// of the key, with no output written; after that the query's Windows code unmapped (2 for a
// missing value), 5 for more than REG_VALUE_CAPACITY bytes. After a failed query the byte
// count and the flag are 0 and the kind is untouched.
RegStatus regGetValueOfKind(const char* rootName, const char* subKey, const char* valueName,
                            char* buffer, ValueKind* kind, uint32_t* byteCount,
                            int32_t* expandable, const char* machine);

// --- Key-tree operations ---

// Lists the names of a key's subkeys, in enumeration order. On 60 and 30 the outputs are
// untouched; on every other outcome *names and *count describe a list that the caller owns
// and frees with regFreeNameList, also after a failure (null and 0 for the empty list).
// Every subkey name takes 1025 bytes, zero-filled behind the name. A key that lost entries
// while it was listed gives 29 with the names read so far; a failed allocation gives 29 with
// the empty list.
RegStatus regListSubKeys(const char* rootName, const char* subKey, char*** names,
                         int32_t* count, const char* machine);

// Lists the names of a key's values like regListSubKeys; the default value is the empty
// name, and each name takes its length plus one byte. A name of 1024 characters or more ends
// the listing with 29.
RegStatus regListValueNames(const char* rootName, const char* subKey, char*** names,
                            int32_t* count, const char* machine);

// Frees a name list: every non-null entry among the first count, then the array. Nothing
// happens for a null array or a count of 0 or less.
void regFreeNameList(char** names, int32_t count);

// Deletes a key and everything below it, deepest keys first. A registry link below the key is
// deleted itself, never its target; the key named is reached as every routine reaches it.
// Returns the status of opening or listing the key when that fails (22 when missing),
// otherwise that of deleting the key itself: a key below it that cannot be listed or deleted
// (or lies more than 511 levels below it) stops the remaining keys beside it, and every key
// above it is still submitted. 29 when memory runs out at the start, with nothing deleted.
RegStatus regDeleteTree(const char* rootName, const char* subKey, const char* machine);

// Copies a key's values, with their exact types and bytes, and its whole subtree to the
// destination, creating keys as needed; what the destination held beside them stays. Both
// sides lie in one registry. Refused before anything is written:
// - 60 when either root name is unknown;
// - 29 when the destination lies below the source: by spelling (paths compare without regard
//   to ASCII case and doubled or trailing backslashes, HKEY_CLASSES_ROOT as
//   HKEY_LOCAL_MACHINE\Software\Classes) or by the registry's full names of the two keys
//   (another name of a key: HKEY_USERS\<SID> for HKEY_CURRENT_USER, letters beyond ASCII in
//   another case, a registry link on the way), which a remote registry does not tell;
// - a source that cannot be copied whole: 22 when it is missing, the usual mapping of a key
//   that cannot be opened or listed, 29 for a value name of 1024 characters or more, a key
//   more than 511 levels below the source, or a registry link below it (no link is made);
// - 29 for a registry link in the destination at the place of a source key, through which the
//   copy would write.
// A copy onto itself, or of a key below the destination, goes ahead. 0 means the whole tree
// was copied; after the checks, the first value or key that cannot be read, created or
// written ends the copy with its status (29 when memory runs out), and what was copied stays.
RegStatus regCopyTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                      const char* destPath, const char* machine);

// Replaces the destination tree by a copy of the source: deletes it as regDeleteTree does (a
// missing one is fine), then copies as regCopyTree does. Refused before anything is deleted or
// written: everything regCopyTree refuses, with its status, but links in the destination
// (deleted with it), and with 29 also two keys that are the same or of which the source lies
// inside the destination. A deletion that fails is the
// result, and nothing is copied. A copy that fails after the deletion (the source changed in
// between) is the result, and nothing is rolled back: the destination stays partly copied.
RegStatus regReplaceTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                         const char* destPath, const char* machine);

#ifdef __cplusplus
}
#endif

#endif
