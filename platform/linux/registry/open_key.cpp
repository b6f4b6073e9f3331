// RegOpenKeyExA and RegCreateKeyExA.
#include <mutex>

#include "guarded.h"
#include "key_handles.h"
#include "key_path.h"

namespace target {

using namespace duz_registry;

namespace {

bool isEmptyPath(LPCSTR path) { return !path || !*path; }

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return guarded([&]() -> LONG {
        if (const LONG status = checkPathLength(subKey)) return status;
        if (!key) return ERROR_INVALID_HANDLE;
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::shared_ptr<Key> base;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        // Wine hands back a predefined handle itself when asked for the key it names.
        if (isEmptyPath(subKey) && predefinedKey(key)) {
            *result = key;
            return ERROR_SUCCESS;
        }
        std::vector<std::string> names;
        if (const LONG status = splitPath(subKey, &names)) return status;
        std::shared_ptr<Key> found;
        {
            std::shared_lock<std::shared_mutex> lock(storeLock());
            if (base->deleted) return ERROR_KEY_DELETED;
            Key* opened = walkPath(base.get(), names);
            if (!opened) return ERROR_FILE_NOT_FOUND;
            found = opened->shared_from_this();
        }
        *result = addHandle(std::move(found), access);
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
        std::shared_ptr<Key> base;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        std::vector<std::string> names;
        if (const LONG status = splitPath(subKey, &names)) return status;
        // Wine reports the key that an empty path names as newly created.
        bool created = names.empty();
        std::shared_ptr<Key> found;
        {
            std::shared_lock<std::shared_mutex> lock(storeLock());
            if (base->deleted) return ERROR_KEY_DELETED;
            if (Key* existing = walkPath(base.get(), names)) found = existing->shared_from_this();
        }
        if (!found) {
            const std::string newClass = keyClass ? keyClass : "";
            std::unique_lock<std::shared_mutex> lock(storeLock());
            if (base->deleted) return ERROR_KEY_DELETED;
            Key* at = base.get();
            for (const std::string& name : names) {
                Key* next = findSubkey(*at, name);
                if (!next) {
                    next = addSubkey(*at, name, newClass).get();
                    created = true;
                }
                at = next;
            }
            found = at->shared_from_this();
        }
        *result = addHandle(std::move(found), access);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

}  // namespace target
