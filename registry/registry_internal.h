// Helpers that the library's routines share and that are not part of its interface.
#pragma once

#include "registry_lib.h"

// Machine names of this many bytes or more are refused before connecting.
constexpr size_t REG_MACHINE_NAME_LIMIT = 32767;

// RegSetValueExA, made safe for data that is exactly byteCount bytes long: for the string
// types the registry reads the byte behind the data and counts it when it is zero, so such
// data goes to the registry from a copy with a non-zero byte behind it, and the value stored
// is exactly the caller's bytes. ERROR_NOT_ENOUGH_MEMORY when the copy cannot be made.
LONG regWriteValue(HKEY key, const char* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount);

// RegCreateKeyExA with the key-creation settings: the class text, options 0, access 0x2001F
// and an inheritable, empty security descriptor. An existing key is opened as it is. Returns
// the Windows result.
LONG regCreateWithSettings(HKEY root, const char* subKey, HKEY* key);

// The first steps of a routine that works on one existing key: resolves the root, connects
// for a machine name and opens the key with the access. 0 with *root and *key held, to be
// released by the closing rule; otherwise 60, 30, or the mapping of the open's result, with
// nothing held and *key null (also where the mapping turns the failure into 0).
RegStatus regResolveAndOpen(const char* rootName, const char* subKey, REGSAM access,
                            const char* machine, HKEY* root, HKEY* key,
                            RegStatus (*mapping)(LONG));
// The same for a routine that writes: the key is created, or opened when it exists, with the
// key-creation settings.
RegStatus regResolveAndCreate(const char* rootName, const char* subKey, const char* machine,
                              HKEY* root, HKEY* key, RegStatus (*mapping)(LONG));

// Folds only the ASCII letters, whatever locale the process runs in, so names never match
// through a byte above 127.
inline char regAsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The deletion mapping: the usual one, but 1314 gives 29.
RegStatus regMapDeletionStatus(LONG windowsResult);
// The creation mapping: the usual one, but 2 and 1314 give 29.
RegStatus regMapCreationStatus(LONG windowsResult);

// The closing rule: closes the key when set, then the connected root when a machine was named
// and the root is set. Nothing it closes is looked at again.
void regClose(HKEY key, const char* machine, HKEY root);
// The closing rule followed by a mapping of the routine's choice of the Windows result.
// regCloseAndMap is this with the usual mapping.
RegStatus regCloseAndMapBy(HKEY key, LONG windowsResult, const char* machine, HKEY root,
                           RegStatus (*mapping)(LONG));

// The ValueKind that data of a registry type reads as. Only the string kind gets a zero byte
// behind its data when it is read.
ValueKind regKindOfType(DWORD type);

// Clears the value buffer (REG_VALUE_BUFFER_SIZE bytes) and queries the value into it,
// offering REG_VALUE_CAPACITY bytes. On 0, *type and *size describe the data, and data of the
// string kind has a zero byte behind it. Returns the query's Windows result, with 5 in place
// of 234 (a value larger than the capacity).
LONG regQueryIntoBuffer(HKEY key, const char* valueName, char* buffer, DWORD* type, DWORD* size);

// --- Key-tree helpers ---

// Reads a value's registry type and all its bytes, whatever their size: into a block from
// os::malloc of REG_VALUE_BUFFER_SIZE bytes first, read again into a block of the size the
// query told when the value is larger (or grew in between). On 0 *data (to be freed with
// os::free), *byteCount and *type are set; otherwise nothing is held and the outputs are not
// written. Usual mapping of every failure; 29 when the block cannot be allocated.
RegStatus regReadValueData(const char* rootName, const char* subKey, const char* valueName,
                           BYTE** data, DWORD* byteCount, DWORD* type, const char* machine);

// parent + "\" + name in a block from os::malloc of exactly that size, to be freed with
// os::free; null when it cannot be allocated.
char* regChildPath(const char* parent, const char* name);

// How two keys, each named by root name and path, lie to each other. Paths compare without
// regard to ASCII letter case, with runs of backslashes as one and those at either end
// ignored; HKEY_CLASSES_ROOT is the view of HKEY_LOCAL_MACHINE\Software\Classes. An unknown
// root name lies apart from everything.
enum KeyRelation {
    KEY_RELATION_APART,
    KEY_RELATION_SAME,
    KEY_RELATION_FIRST_INSIDE,   // the first lies strictly below the second
    KEY_RELATION_SECOND_INSIDE,  // the second lies strictly below the first
};
KeyRelation regKeyRelation(const char* firstRoot, const char* firstPath, const char* secondRoot,
                           const char* secondPath);
