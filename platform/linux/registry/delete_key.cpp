// RegDeleteKeyW and RegDeleteKeyA, which remove the key a path names, and NtDeleteKey, which
// removes the key a handle names: a key that has no subkeys goes, together with its values.
// Handles that still name it stay valid, and every use of them but closing gives 1018
// (ERROR_KEY_DELETED).
#include <mutex>

#include "ansi_names.h"
#include "guarded.h"
#include "key_handles.h"
#include "key_path.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

// Takes the key out of the tree; needs the store lock alone. The key and its values are handed
// to the caller, to be freed after the lock is released.
LONG removeKey(Key* doomed, std::shared_ptr<Key>* removed,
               std::unique_ptr<NameTree<Value>>* values) {
    if (doomed->permanent) return ERROR_ACCESS_DENIED;
    if (doomed->subkeys && doomed->subkeys->size()) return ERROR_ACCESS_DENIED;
    doomed->deleted = true;
    *values = std::move(doomed->values);
    const auto link = findEntry(*doomed->parent->subkeys, doomed->name);
    *removed = std::move(link->second);
    doomed->parent->subkeys->erase(link);
    ++doomed->parent->changes;
    keepForHandles(*removed);
    return ERROR_SUCCESS;
}

LONG deleteKey(HKEY key, std::u16string_view subKey) {
    std::shared_ptr<Key> removed;
    std::unique_ptr<NameTree<Value>> values;
    std::unique_lock<SplitLock> lock(storeLock());
    Key* base = nullptr;
    if (const LONG status = openedKey(key, 0, &base)) return status;
    Key* doomed = nullptr;
    if (const LONG status = findPath(base, subKey, &doomed)) return status;
    if (!doomed) return ERROR_FILE_NOT_FOUND;
    return removeKey(doomed, &removed, &values);
}

}  // namespace

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return guarded([&]() -> LONG {
        if (!subKey) return ERROR_INVALID_PARAMETER;
        return deleteKey(key, wideView(subKey));
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    return guarded([&]() -> LONG {
        if (!subKey) return ERROR_INVALID_PARAMETER;
        const WidePath path(subKey);
        if (path.status()) return path.status();
        return deleteKey(key, path.units());
    });
}

// As Wine: a key with subkeys, or one that a predefined handle names, is refused with
// STATUS_ACCESS_DENIED, and the handle needs the DELETE right.
NTSTATUS NtDeleteKey(HANDLE key) {
    const LONG result = guarded([&]() -> LONG {
        std::shared_ptr<Key> removed;
        std::unique_ptr<NameTree<Value>> values;
        std::unique_lock<SplitLock> lock(storeLock());
        if (predefinedKey(static_cast<HKEY>(key))) return ERROR_INVALID_HANDLE;
        Key* doomed = nullptr;
        if (const LONG status = openedKey(static_cast<HKEY>(key), DELETE, &doomed)) return status;
        return removeKey(doomed, &removed, &values);
    });
    switch (result) {
        case ERROR_SUCCESS: return STATUS_SUCCESS;
        case ERROR_ACCESS_DENIED: return STATUS_ACCESS_DENIED;
        case ERROR_KEY_DELETED: return STATUS_KEY_DELETED;
        case ERROR_INVALID_HANDLE: return STATUS_INVALID_HANDLE;
        default: return STATUS_NO_MEMORY;
    }
}

}  // namespace duz::target
