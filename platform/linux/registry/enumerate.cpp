// RegEnumKeyA and RegEnumValueA: entries by index in the order of their names.
#include <cstring>
#include <mutex>

#include "guarded.h"
#include "key_handles.h"

namespace duz::target {

using namespace duz::stand_in;

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
    return guarded([&]() -> LONG {
        std::shared_lock<StoreLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_ENUMERATE_SUB_KEYS, &opened)) return status;
        if (!opened->subkeys || index >= opened->subkeys->size()) return ERROR_NO_MORE_ITEMS;
        const std::string& found = opened->subkeys->find_by_order(index)->first;
        // The size counts the terminator.
        if (found.size() >= size) return ERROR_MORE_DATA;
        if (!name) return ERROR_INVALID_PARAMETER;
        std::memcpy(name, found.c_str(), found.size() + 1);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return guarded([&]() -> LONG {
        if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
        std::shared_lock<StoreLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_QUERY_VALUE, &opened)) return status;
        if (!opened->values || index >= opened->values->size()) return ERROR_NO_MORE_ITEMS;
        const auto found = opened->values->find_by_order(index);
        const std::string& valueName = found->first;
        const Value& value = found->second;
        const auto length = static_cast<DWORD>(value.data.size());
        if (type) *type = value.type;
        const DWORD capacity = dataSize ? *dataSize : 0;
        const bool dataFits = !data || length <= capacity;
        if (dataSize) *dataSize = length;
        if (data && dataFits) {
            if (length) std::memcpy(data, value.data.data(), length);
            terminateString(value, data, capacity);
        }
        // A name that does not fit is cut to the buffer, terminator included, while the
        // name size stays as it was given: what Wine and Windows both do.
        if (valueName.size() >= *nameSize) {
            if (*nameSize) {
                std::memcpy(name, valueName.data(), *nameSize - 1);
                name[*nameSize - 1] = '\0';
            }
            return ERROR_MORE_DATA;
        }
        if (!dataFits) return ERROR_MORE_DATA;
        std::memcpy(name, valueName.c_str(), valueName.size() + 1);
        *nameSize = static_cast<DWORD>(valueName.size());
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
