// RegDeleteKeyA: removes a key that has no subkeys, together with its values. Handles that
// still name it stay valid, and every use of them but closing gives 1018 (ERROR_KEY_DELETED).
#include <mutex>

#include "guarded.h"
#include "key_handles.h"
#include "key_path.h"

namespace duz::target {

using namespace duz::stand_in;

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    return guarded([&]() -> LONG {
        if (!subKey) return ERROR_INVALID_PARAMETER;
        if (const LONG status = checkPathLength(subKey)) return status;
        std::shared_ptr<Key> removed;  // freed after the lock is released
        std::unique_ptr<NameTree<Value>> values;
        std::unique_lock<SplitLock> lock(storeLock());
        Key* base = nullptr;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        std::vector<std::string> names;
        if (const LONG status = splitPath(subKey, &names)) return status;
        Key* doomed = walkPath(base, names);
        if (!doomed) return ERROR_FILE_NOT_FOUND;
        if (doomed->permanent) return ERROR_ACCESS_DENIED;
        if (doomed->subkeys && doomed->subkeys->size()) return ERROR_ACCESS_DENIED;
        doomed->deleted = true;
        values = std::move(doomed->values);
        const auto link = findEntry(*doomed->parent->subkeys, doomed->name);
        removed = std::move(link->second);
        doomed->parent->subkeys->erase(link);
        ++doomed->parent->changes;
        keepForHandles(removed);
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
