// RegQueryValueEx, RegSetValueEx and RegDeleteValue, wide and ANSI. The registry holds string
// data in UTF-16: the ANSI functions convert it on the way in and on the way out, and count
// their sizes in the converted bytes.
#include <cstring>
#include <mutex>

#include "ansi_names.h"
#include "guarded.h"
#include "key_handles.h"

namespace duz::stand_in {

namespace {

// Which functions a value goes through: their string data and its terminator.
enum class Form { wide, ansi };

// The size of the value's data as the form gives it out, and the data itself in data when
// data is not null and it fits in capacity.
DWORD handOut(const Value& value, Form form, BYTE* data, DWORD capacity) {
    if (form == Form::ansi) return ansiData(value, data, capacity);
    const auto length = static_cast<DWORD>(value.data.size());
    if (data && length <= capacity)
        copyData(value.type, value.data, sizeof(char16_t), data, capacity);
    return length;
}

LONG queryValue(HKEY key, std::u16string_view name, Form form, LPDWORD type, LPBYTE data,
                LPDWORD size) {
    // Wine reports a size of 0 to a query for the size alone until the value is found, and
    // through the ANSI function the type REG_NONE; the wide one leaves the type as it was.
    const DWORD capacity = size ? *size : 0;
    if (type && form == Form::ansi) *type = REG_NONE;
    if (size && !data) *size = 0;
    if (namesNoValue(name)) return ERROR_FILE_NOT_FOUND;
    std::shared_lock<SplitLock> lock(storeLock());
    Key* opened = nullptr;
    if (const LONG status = openedKey(key, KEY_QUERY_VALUE, &opened)) return status;
    const Value* value = findValue(*opened, name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    if (!size) return ERROR_SUCCESS;
    *size = handOut(*value, form, data, capacity);
    return data && *size > capacity ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    Value fresh;
    fresh.type = type;
    fresh.data.swap(data);
    std::unique_lock<SplitLock> lock(storeLock());
    Key* opened = nullptr;
    if (const LONG status = openedKey(key, KEY_SET_VALUE, &opened)) return status;
    if (!opened->values) opened->values = std::make_unique<NameTree<Value>>();
    // An existing value keeps the name it was created with.
    const auto inserted = opened->values->insert(std::make_pair(Name(name), Value{}));
    if (inserted.second) ++opened->changes;
    auto stored = inserted.first;
    stored->second.type = fresh.type;
    // The old bytes leave with the local copy, after the lock is released.
    stored->second.data.swap(fresh.data);
    return ERROR_SUCCESS;
}

LONG deleteValue(HKEY key, std::u16string_view name) {
    if (namesNoValue(name)) return ERROR_FILE_NOT_FOUND;
    Value removed;
    std::unique_lock<SplitLock> lock(storeLock());
    Key* opened = nullptr;
    if (const LONG status = openedKey(key, KEY_SET_VALUE, &opened)) return status;
    if (!opened->values) return ERROR_FILE_NOT_FOUND;
    const auto found = findEntry(*opened->values, name);
    if (found == opened->values->end()) return ERROR_FILE_NOT_FOUND;
    removed.data.swap(found->second.data);
    opened->values->erase(found);
    ++opened->changes;
    return ERROR_SUCCESS;
}

}  // namespace

}  // namespace duz::stand_in

namespace duz::target {

using namespace duz::stand_in;

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    return guarded([&]() -> LONG {
        if ((data && !size) || reserved) return ERROR_INVALID_PARAMETER;
        return queryValue(key, wideView(name), Form::wide, type, data, size);
    });
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    return guarded([&]() -> LONG {
        if ((data && !size) || reserved) return ERROR_INVALID_PARAMETER;
        const WideName wide(name);
        if (!wide.convertible()) return ERROR_INVALID_PARAMETER;
        return queryValue(key, wide.units(), Form::ansi, type, data, size);
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return guarded([&]() -> LONG {
        const std::u16string_view valueName = wideView(name);
        if (valueName.size() > MAX_VALUE_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        if (!data && size) return ERROR_NOACCESS;
        // A string whose count left out its terminator gets it counted, as Windows does.
        constexpr DWORD UNIT = sizeof(char16_t);
        const DWORD units = size / UNIT;
        if (units && isStringType(type)) {
            char16_t last = 0, next = 0;  // read bytewise: the data need not be aligned
            std::memcpy(&last, data + (units - 1) * UNIT, UNIT);
            std::memcpy(&next, data + units * UNIT, UNIT);
            if (last && !next) size += UNIT;
        }
        return setValue(key, valueName, type, std::vector<BYTE>(data, data + size));
    });
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return guarded([&]() -> LONG {
        const WideName wide(name);
        if (wide.units().size() > MAX_VALUE_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        if (!data && size) return ERROR_NOACCESS;
        // A string whose count left out its terminator gets it counted, as Windows does.
        if (size && isStringType(type) && data[size - 1] && !data[size]) ++size;
        std::vector<BYTE> stored = isStringType(type) ? wideData(data, size)
                                                      : std::vector<BYTE>(data, data + size);
        return setValue(key, wide.units(), type, std::move(stored));
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    return guarded([&]() -> LONG { return deleteValue(key, wideView(name)); });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    return guarded([&]() -> LONG {
        const WideName wide(name);
        if (!wide.convertible()) return ERROR_INVALID_PARAMETER;
        return deleteValue(key, wide.units());
    });
}

}  // namespace duz::target
