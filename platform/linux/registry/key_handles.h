// The handles that open, create and connect give out. A handle names one key and carries
// the access rights granted when it was opened; a predefined handle names its root with
// every right. Handle numbers are never reused, so a closed handle stays invalid.
#pragma once

#include <memory>

#include "key_store.h"

namespace duz::stand_in {

// The key that a handle names: 6 (ERROR_INVALID_HANDLE) for a null, closed or unknown
// handle, 5 (ERROR_ACCESS_DENIED) when it lacks one of the needed rights, 1018
// (ERROR_KEY_DELETED) when its key was deleted, otherwise 0. Needs the store lock, shared at
// least, for as long as the key is used.
LONG openedKey(HKEY handle, DWORD neededAccess, Key** key);
// The entry at the index of the key's subkeys, or of its values, in the order of their names:
// what openedKey answers, or 259 (ERROR_NO_MORE_ITEMS) past the last entry. The handle
// remembers the entry it last gave, so that a listing stepping through the indexes in order
// pays constant time per step instead of a search from the top of the key's tree; a change
// to the key's entries makes it search afresh. Needs the store lock, shared at least, for as
// long as the entry is used.
LONG subkeyAt(HKEY handle, DWORD index, const Key** subkey);
LONG valueAt(HKEY handle, DWORD index, const Name** name, const Value** value);
// A new handle for the key with the rights that the requested access mask grants. Needs the
// store lock, shared at least.
HKEY addHandle(Key& key, REGSAM access);
// Gives the handles that name a key being deleted a share in it, so that the key stays for
// as long as they do once the tree lets go of it. Needs the store lock alone.
void keepForHandles(const std::shared_ptr<Key>& key);
// Forgets a handle: 0, or 6 when it was not open.
LONG removeHandle(HKEY handle);

}  // namespace duz::stand_in
