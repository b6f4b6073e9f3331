// RegEnumKeyA and RegEnumValueA: entries by index in the order of their names.
#include <cstring>
#include <mutex>

#include "guarded.h"
#include "key_handles.h"

namespace duz::target {

using namespace duz::stand_in;

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
    return guarded([&]() -> LONG {
        std::shared_lock<SplitLock> lock(storeLock());
        const std::string* entry = nullptr;
        if (const LONG status = subkeyAt(key, index, &entry)) return status;
        const std::string& found = *entry;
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
        std::shared_lock<SplitLock> lock(storeLock());
        const std::string* entryName = nullptr;
        const Value* entryValue = nullptr;
        if (const LONG status = valueAt(key, index, &entryName, &entryValue)) return status;
        const std::string& valueName = *entryName;
        const Value& value = *entryValue;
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
