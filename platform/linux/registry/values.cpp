// RegQueryValueExA, RegSetValueExA and RegDeleteValueA.
#include <cstring>
#include <mutex>

#include "guarded.h"
#include "key_handles.h"
#include "ansi_names.h"

namespace duz::target {

using namespace duz::stand_in;

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    return guarded([&]() -> LONG {
        if ((data && !size) || reserved || !isConvertible(name)) return ERROR_INVALID_PARAMETER;
        // Wine reports REG_NONE, and a size of 0 to a query for the size alone, until the
        // value is found.
        const DWORD capacity = size ? *size : 0;
        if (type) *type = REG_NONE;
        if (size && !data) *size = 0;
        if (namesNoValue(name)) return ERROR_FILE_NOT_FOUND;
        const std::string wanted = valueName(name);
        std::shared_lock<SplitLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_QUERY_VALUE, &opened)) return status;
        const Value* value = findValue(*opened, wanted);
        if (!value) return ERROR_FILE_NOT_FOUND;
        const auto length = static_cast<DWORD>(value->data.size());
        if (type) *type = value->type;
        if (size) *size = length;
        if (!data) return ERROR_SUCCESS;
        if (length > capacity) return ERROR_MORE_DATA;
        if (length) std::memcpy(data, value->data.data(), length);
        terminateString(*value, data, capacity);
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return guarded([&]() -> LONG {
        if (textUnits(name) > MAX_VALUE_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        if (!data && size) return ERROR_NOACCESS;
        // A string whose count left out its terminator gets it counted, as Windows does.
        if (size && isStringType(type) && data[size - 1] && !data[size]) ++size;
        // Kept as the name reads back; an existing value keeps the name it was created with.
        const std::string valueKey = storedName(valueName(name));
        Value fresh;
        fresh.type = type;
        if (size && isStringType(type)) {
            // Wine keeps string data in UTF-16, so it reads back as converted there and back.
            const std::string text = storedText(reinterpret_cast<const char*>(data), size);
            fresh.data.assign(text.begin(), text.end());
        } else if (size) {
            fresh.data.assign(data, data + size);
        }
        std::unique_lock<SplitLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_SET_VALUE, &opened)) return status;
        if (!opened->values) opened->values = std::make_unique<NameTree<Value>>();
        const auto inserted = opened->values->insert(std::make_pair(valueKey, Value{}));
        if (inserted.second) ++opened->changes;
        auto stored = inserted.first;
        stored->second.type = fresh.type;
        // The old bytes leave with the local copy, after the lock is released.
        stored->second.data.swap(fresh.data);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    return guarded([&]() -> LONG {
        if (!isConvertible(name)) return ERROR_INVALID_PARAMETER;
        if (namesNoValue(name)) return ERROR_FILE_NOT_FOUND;
        const std::string wanted = valueName(name);
        Value removed;
        std::unique_lock<SplitLock> lock(storeLock());
        Key* opened = nullptr;
        if (const LONG status = openedKey(key, KEY_SET_VALUE, &opened)) return status;
        if (!opened->values) return ERROR_FILE_NOT_FOUND;
        const auto found = findEntry(*opened->values, wanted);
        if (found == opened->values->end()) return ERROR_FILE_NOT_FOUND;
        removed.data.swap(found->second.data);
        opened->values->erase(found);
        ++opened->changes;
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
