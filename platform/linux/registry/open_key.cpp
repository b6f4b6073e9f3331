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
    if (const LONG status = checkPathNames(subKey)) return status;
    Key* opened = findPath(base, subKey);
    if (!opened) return ERROR_FILE_NOT_FOUND;
    *result = addHandle(*opened, access);
    return ERROR_SUCCESS;
}

LONG createKey(HKEY key, std::u16string_view subKey, const Name& keyClass, REGSAM access,
               PHKEY result, LPDWORD disposition) {
    if (!key) return ERROR_INVALID_HANDLE;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    {
        std::shared_lock<SplitLock> lock(storeLock());
        Key* base = nullptr;
        if (const LONG status = openedKey(key, 0, &base)) return status;
        if (const LONG status = checkPathNames(subKey)) return status;
        if (Key* existing = findPath(base, subKey)) {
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
    bool created = false;
    for (std::u16string_view rest = subKey, name; takeName(&rest, &name);) {
        Key* next = findSubkey(*at, name);
        if (!next) {
            next = addSubkey(*at, name, keyClass);
            created = true;
        }
        at = next;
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
