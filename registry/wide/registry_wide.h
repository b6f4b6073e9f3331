// The registry routines over UTF-16 text, behind the Java class Registry: names, paths and
// machine names in UTF-16 (zero-terminated), through the registry's wide functions, so any
// text reads back as it was written whatever the ANSI code page. They keep the library's rules
// (root resolution, one connection per call, the closing rule, the usual mapping) with these
// differences: root names also in their short forms and HKEY_CURRENT_CONFIG
// (regResolveRootWide); values of any size; a value that the key does not hold gives REG_STATUS_VALUE_NOT_FOUND.
// The machine name is null for the local registry. Not part of the installed library.
#pragma once

#include "registry_internal.h"

namespace duz {

enum {
    // ERROR_FILE_NOT_FOUND, the code that the value reads give for a missing value.
    REG_STATUS_VALUE_NOT_FOUND = 2,
    // ERROR_DATATYPE_MISMATCH: a typed read of a value of another type or size.
    REG_STATUS_TYPE_MISMATCH = 1629,
};

// Every type is accepted: the acceptedTypes of regReadValueWide.
constexpr uint32_t REG_ANY_TYPE = 0xFFFFFFFFu;

// statusName, with "ValueNotFound" and "TypeMismatch" for the two statuses above.
const char* regWideStatusName(RegStatus status);

// Names in UTF-16, each followed by U+0000, in a block from os::malloc.
struct WideNames {
    WCHAR* units;
    size_t length;  // units, the terminators included
    size_t capacity;
};
void regFreeWideNames(WideNames* names);

// --- Keys ---
RegStatus regKeyExistsWide(const WCHAR* rootName, const WCHAR* path, bool* exists,
                           const WCHAR* machine);
RegStatus regCreateKeyWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine);
// A key with subkeys is refused with 27, as Windows refuses it. Deletion mapping.
RegStatus regDeleteKeyWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine);
// 0 with *deleted false when the key has subkeys or values, which stays as it is.
RegStatus regDeleteEmptyKeyWide(const WCHAR* rootName, const WCHAR* path, bool* deleted,
                                const WCHAR* machine);

// --- Listing: on 0, *names holds the names in the registry's order; otherwise it is empty ---
RegStatus regListSubKeysWide(const WCHAR* rootName, const WCHAR* path, WideNames* names,
                             const WCHAR* machine);
// The default value, when it is set, is the empty name.
RegStatus regListValueNamesWide(const WCHAR* rootName, const WCHAR* path, WideNames* names,
                                const WCHAR* machine);

// --- Values ---
RegStatus regValueExistsWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                             bool* exists, const WCHAR* machine);
RegStatus regValueTypeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                           DWORD* type, const WCHAR* machine);
// All the value's bytes, whatever their number, in *data (from os::malloc, to be freed with
// os::free; not null on 0, even for no bytes). REG_STATUS_TYPE_MISMATCH, with nothing held,
// when the type is not among acceptedTypes (bit 1 << type, or REG_ANY_TYPE) or, for an
// exactSize of 0 or more, the value does not hold exactly that many bytes.
RegStatus regReadValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                           uint32_t acceptedTypes, int64_t exactSize, BYTE** data,
                           DWORD* byteCount, const WCHAR* machine);
// Writes the bytes unchanged with the type, creating every missing key on the path.
RegStatus regWriteValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                            const BYTE* data, DWORD byteCount, DWORD type, const WCHAR* machine);
RegStatus regDeleteValueWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* valueName,
                             const WCHAR* machine);

// --- Trees. A path naming no key below the root (empty, or backslashes only) is refused
// with 29, so no root is ever emptied. ---
// Deepest keys first; the first key that cannot be deleted ends it with its status.
RegStatus regDeleteTreeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine);
// The source's keys are listed first, then created under the destination with their values,
// exact in type and bytes. A missing source gives 22 and a destination below the source (as
// spelt) 29, both writing nothing; a copy onto the source itself rewrites what it holds.
RegStatus regCopyTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                          const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine);
// A missing source gives 22, and two keys of which one lies inside the other, or that are the
// same key (as spelt), 29, both touching nothing; otherwise the destination tree is deleted
// (a missing one is fine) and the source copied.
RegStatus regReplaceTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                             const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine);

// --- Registry files ---

// ERROR_INVALID_DATA: a registry file with an error, which loads nothing.
enum { REG_STATUS_INVALID_DATA = 13 };

// Loads a registry export file's bytes into the local registry, as the registry editor's silent
// import does: the whole file is checked first, and one with an error anywhere changes nothing
// (REG_STATUS_INVALID_DATA, with *line and *problem telling where and what). Then each change is
// made in the file's order; a deletion of a root key itself is passed over. A change that the
// registry refuses ends the import with its status and *line; the changes before it stay made.
RegStatus regImportRegFileWide(const BYTE* bytes, size_t size, size_t* line,
                               const char** problem);
// The key and its tree as a version 5 export file, as `reg export` writes it: on 0, *file (from
// os::malloc, to be freed with os::free) holds *size bytes of UTF-16LE text with its byte-order
// mark; otherwise nothing is held. Names holding a line break are left out with their trees.
RegStatus regExportRegFileWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine,
                               BYTE** file, size_t* size);

}  // namespace duz
