// RegOpenKeyExA and RegCreateKeyExA.
#include <mutex>

#include "guarded.h"
#include "key_handles.h"
#include "key_path.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

// Opens or creates the key at a path below a given handle and hands back a handle to what it
// finds. Both routines check their arguments before they touch the store, then resolve the handle
// to a tree node, split the path into names and walk down from that node. Opening needs the store
// lock only shared. Creating first tries the same shared walk and takes the lock exclusively only
// when a key on the path is missing.
bool isEmptyPath(LPCSTR path) { return !path || !*path; }

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return guarded([&]() -> LONG {
        if (const LONG status = checkPathLength(subKey)) return status;
        if (!key) return ERROR_INVALID_HANDLE;
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        // Held until addHandle has run, because base and opened are plain pointers into the tree
        // that the lock guards.
        std::shared_lock<SplitLock> lock(storeLock());
        Key* base = nullptr;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        // Wine hands back a predefined handle itself when asked for the key it names.
        if (isEmptyPath(subKey) && predefinedKey(key)) {
            *result = key;
            return ERROR_SUCCESS;
        }
        std::vector<std::string> names;
        if (const LONG status = splitPath(subKey, &names)) return status;
        Key* opened = walkPath(base, names);
        if (!opened) return ERROR_FILE_NOT_FOUND;
        *result = addHandle(*opened, access);
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD,
                     REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    return guarded([&]() -> LONG {
        if (reserved) return ERROR_INVALID_PARAMETER;
        if (const LONG status = checkPathLength(subKey)) return status;
        if (!key) return ERROR_INVALID_HANDLE;
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::vector<std::string> names;
        {
            std::shared_lock<SplitLock> lock(storeLock());
            Key* base = nullptr;
            if (const LONG status = openedKey(key, 0, &base)) return status;
            if (const LONG status = splitPath(subKey, &names)) return status;
            if (Key* existing = walkPath(base, names)) {
                *result = addHandle(*existing, access);
                // Wine reports the key that an empty path names as newly created.
                if (disposition)
                    *disposition = names.empty() ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
                return ERROR_SUCCESS;
            }
        }
        const std::string newClass = keyClass ? keyClass : "";
        std::unique_lock<SplitLock> lock(storeLock());
        Key* at = nullptr;
        // The shared lock was let go before this one was taken, so another thread may have changed
        // the tree in between. The handle is therefore resolved afresh, and the loop looks up each
        // name again before it adds one.
        if (const LONG status = openedKey(key, 0, &at)) return status;
        // One new key is enough: with A present and A\B\C asked for, B and C are both added with
        // newClass and the disposition is REG_CREATED_NEW_KEY.
        bool created = false;
        for (const std::string& name : names) {
            Key* next = findSubkey(*at, name);
            if (!next) {
                next = addSubkey(*at, name, newClass);
                created = true;
            }
            at = next;
        }
        *result = addHandle(*at, access);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
