// Steps that the wide routines share.
#pragma once

#include "registry_wide.h"

namespace duz {

// Appends the units (no terminator) to the names' block, growing it; false when no memory
// was left, with the block as it was.
bool regAppendWide(WideNames* names, const WCHAR* units, size_t count);

// The usual mapping, but a missing value gives REG_STATUS_VALUE_NOT_FOUND.
RegStatus regMapValueStatus(LONG windowsResult);

// Reads all of a value's bytes, asking its size first and again while it grows: 0 with *data
// (from os::malloc, never null), *byteCount and *type set; otherwise the Windows result (or
// ERROR_NOT_ENOUGH_MEMORY) with nothing held.
LONG regQueryWholeValue(HKEY key, const WCHAR* valueName, BYTE** data, DWORD* byteCount,
                        DWORD* type);

// Room for the longest key name and the longest value name that the registry stores, with
// their terminators.
constexpr DWORD REG_KEY_NAME_ROOM = 256;
constexpr DWORD REG_VALUE_NAME_ROOM = 16384;

// The length of the path without the backslashes that end it.
size_t regTrimmedLength(const WCHAR* path);

// Whether the path names no key below its root: empty, or backslashes only.
bool regIsRootPathWide(const WCHAR* path);

}  // namespace duz
