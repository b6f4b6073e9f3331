// RegOpenKeyEx and RegCreateKeyEx, wide and ANSI: the ANSI functions check and convert their
// texts, then open or create as the wide ones do.
#include <mutex>

#include "ansi_names.h"
#include "guarded.h"
#include "key_handles.h"
#include "key_path.h"

namespace duz::stand_in {

namespace {

LONG openKey(HKEY key, std::u16string_view subKey, REGSAM access, PHKEY result) {
    if (!key) return ERROR_INVALID_HANDLE;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::shared_lock<SplitLock> lock(storeLock());
    Key* base = nullptr;
    if (const LONG status = openedKey(key, 0, &base)) return status;
    // Wine hands back a predefined handle itself when asked for the key it names.
    if (subKey.empty() && predefinedKey(key)) {
        *result = key;
        return ERROR_SUCCESS;
    }
    Key* opened = nullptr;
    if (const LONG status = findPath(base, subKey, &opened)) return status;
    if (!opened) return ERROR_FILE_NOT_FOUND;
    *result = addHandle(*opened, access);
    return ERROR_SUCCESS;
}

LONG createKey(HKEY key, std::u16string_view subKey, const Name& keyClass, REGSAM access,
               PHKEY result, LPDWORD disposition) {
    if (!key) return ERROR_INVALID_HANDLE;
    if (!result) return ERROR_INVALID_PARAMETER;
    const HKEY given = *result;
    *result = nullptr;
    {
        std::shared_lock<SplitLock> lock(storeLock());
        Key* base = nullptr;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        Key* existing = nullptr;
        if (const LONG status = findPath(base, subKey, &existing)) return status;
        if (existing) {
            *result = addHandle(*existing, access);
            // Wine reports the key that an empty path names as newly created.
            std::u16string_view rest = subKey, first;
            if (disposition)
                *disposition = takeName(&rest, &first) ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
            return ERROR_SUCCESS;
        }
    }
    std::unique_lock<SplitLock> lock(storeLock());
    Key* at = nullptr;
    if (const LONG status = openedKey(key, 0, &at)) return status;
    std::u16string_view missing;
    if (const LONG status = walkExisting(at, subKey, &at, &missing)) return status;
    // The missing keys are made one at a time, as Wine makes them when more than the last one
    // is missing: each one made stays, and a name too long among them ends the creation with
    // 87, the handle output as it was given and the disposition as the last key made set it.
    bool created = false;
    for (std::u16string_view name; takeName(&missing, &name);) {
        if (name.size() > MAX_KEY_NAME_LENGTH) {
            *result = given;
            return ERROR_INVALID_PARAMETER;
        }
        at = addSubkey(*at, name, keyClass);
        created = true;
        if (disposition) *disposition = REG_CREATED_NEW_KEY;
    }
    *result = addHandle(*at, access);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

}  // namespace

}  // namespace duz::stand_in

namespace duz::target {

using namespace duz::stand_in;

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return guarded([&]() -> LONG { return openKey(key, wideView(subKey), access, result); });
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return guarded([&]() -> LONG {
        const WidePath path(subKey);
        if (path.status()) return path.status();
        return openKey(key, path.units(), access, result);
    });
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD,
                     REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    return guarded([&]() -> LONG {
        if (reserved) return ERROR_INVALID_PARAMETER;
        return createKey(key, wideView(subKey), wideName(keyClass), access, result, disposition);
    });
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD,
                     REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    return guarded([&]() -> LONG {
        if (reserved) return ERROR_INVALID_PARAMETER;
        const WidePath path(subKey);
        if (path.status()) return path.status();
        return createKey(key, path.units(), wideName(keyClass), access, result, disposition);
    });
}

}  // namespace duz::target
