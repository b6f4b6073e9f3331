// The handles that open, create and connect give out. A handle names one key and carries
// the access rights granted when it was opened; a predefined handle names its root with
// every right. Handle numbers are never reused, so a closed handle stays invalid.
#pragma once

#include <memory>

#include "key_store.h"

namespace duz_registry {

// The key that a handle names: 6 (ERROR_INVALID_HANDLE) for a null, closed or unknown
// handle, 5 (ERROR_ACCESS_DENIED) when it lacks one of the needed rights, 1018
// (ERROR_KEY_DELETED) when its key was deleted, otherwise 0.
LONG openedKey(HKEY handle, DWORD neededAccess, std::shared_ptr<Key>* key);
// A new handle for the key with the rights that the requested access mask grants.
HKEY addHandle(std::shared_ptr<Key> key, REGSAM access);
// Forgets a handle: 0, or 6 when it was not open.
LONG removeHandle(HKEY handle);

}  // namespace duz_registry
