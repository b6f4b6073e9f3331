// Helpers that the library's routines share and that are not part of its interface.
#pragma once

#include "registry_lib.h"

// RegCreateKeyExA with the key-creation settings: the class text, options 0, access 0x2001F
// and an inheritable, empty security descriptor. An existing key is opened as it is. Returns
// the Windows result.
LONG regCreateWithSettings(HKEY root, const char* subKey, HKEY* key);
