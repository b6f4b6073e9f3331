// Direct access to the registry that the fault-injecting build of the library reaches.
#pragma once

#include "fault_layer.h"
#include "os.h"

// Writes a value of any type into the registry that the library itself reaches (on Linux the
// stand-in inside the loaded library), creating the key as needed, without going through the
// recording layer. Returns the Windows result.
DUZ_FAULT_API LONG duzFaultWriteValue(HKEY root, const char* path, const char* name, DWORD type,
                                      const BYTE* data, DWORD size);
// Reads a value's bytes as that registry holds them, into data of *size bytes; *size is then
// the value's length. Returns the Windows result of the query (234 when data is too small).
DUZ_FAULT_API LONG duzFaultReadValue(HKEY root, const char* path, const char* name, BYTE* data,
                                     DWORD* size);
