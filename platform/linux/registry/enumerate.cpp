// RegEnumKeyA, RegEnumKeyExW, RegEnumValueA and RegEnumValueW: entries by index in the order of
// their names.
#include <cstring>
#include <mutex>

#include "ansi_names.h"
#include "guarded.h"
#include "key_handles.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

// The name in the ANSI code page: its length, and when name is not null and the buffer of
// size bytes holds it with its terminator, the name itself (not yet terminated); otherwise
// the buffer is left as it was.
size_t ansiName(const Name& found, LPSTR name, DWORD size) {
    return duz::codepage::registryToAnsi(found.data(), found.size(), size ? name : nullptr,
                                         size ? size - 1 : 0);
}

}  // namespace

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
    return guarded([&]() -> LONG {
        std::shared_lock<SplitLock> lock(storeLock());
        const Key* entry = nullptr;
        if (const LONG status = subkeyAt(key, index, &entry)) return status;
        // The size counts the terminator. The name is converted straight into the buffer.
        const size_t length = ansiName(entry->name, name, size);
        if (length >= size) return ERROR_MORE_DATA;
        if (!name) return ERROR_INVALID_PARAMETER;
        name[length] = '\0';
        return ERROR_SUCCESS;
    });
}

// The size of the name, and of the class when asked for, count characters without the
// terminator on the way out and with it on the way in; when either does not fit, nothing is
// written.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPWSTR keyClass, LPDWORD classSize, PFILETIME lastWrite) {
    return guarded([&]() -> LONG {
        if (reserved || !name || !nameSize) return ERROR_INVALID_PARAMETER;
        std::shared_lock<SplitLock> lock(storeLock());
        const Key* entry = nullptr;
        if (const LONG status = subkeyAt(key, index, &entry)) return status;
        // The stand-in keeps no times.
        if (lastWrite) *lastWrite = FILETIME{};
        const Name& found = entry->name;
        const Name& foundClass = entry->keyClass;
        if (found.size() >= *nameSize ||
            (keyClass && classSize && foundClass.size() >= *classSize))
            return ERROR_MORE_DATA;
        std::memcpy(name, found.c_str(), (found.size() + 1) * sizeof(char16_t));
        *nameSize = static_cast<DWORD>(found.size());
        if (classSize) {
            *classSize = static_cast<DWORD>(foundClass.size());
            if (keyClass)
                std::memcpy(keyClass, foundClass.c_str(),
                            (foundClass.size() + 1) * sizeof(char16_t));
        }
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return guarded([&]() -> LONG {
        if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
        std::shared_lock<SplitLock> lock(storeLock());
        const Name* entryName = nullptr;
        const Value* entryValue = nullptr;
        if (const LONG status = valueAt(key, index, &entryName, &entryValue)) return status;
        const Value& value = *entryValue;
        if (type) *type = value.type;
        // The data is measured only when its size or the data is asked for.
        const DWORD capacity = dataSize ? *dataSize : 0;
        const DWORD length = data || dataSize ? ansiData(value, data, capacity) : 0;
        const bool dataFits = !data || length <= capacity;
        if (dataSize) *dataSize = length;
        // The name goes straight into the buffer when it and the data fit. One that does not
        // fit is cut to the buffer, terminator included, while the name size stays as it was
        // given: what Wine and Windows both do. Wine cuts it after the last whole character
        // that fits and leaves the bytes up to the terminator as they were.
        const Name& valueName = *entryName;
        const size_t nameLength = ansiName(valueName, dataFits ? name : nullptr, *nameSize);
        if (nameLength >= *nameSize) {
            if (*nameSize) {
                duz::codepage::registryToAnsiCut(valueName.data(), valueName.size(), name,
                                                 *nameSize - 1);
                name[*nameSize - 1] = '\0';
            }
            return ERROR_MORE_DATA;
        }
        if (!dataFits) return ERROR_MORE_DATA;
        name[nameLength] = '\0';
        *nameSize = static_cast<DWORD>(nameLength);
        return ERROR_SUCCESS;
    });
}

// A name that does not fit writes nothing and leaves the name size as it was given; data that
// does not fit leaves the buffer as it was, after the name was written.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return guarded([&]() -> LONG {
        if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
        std::shared_lock<SplitLock> lock(storeLock());
        const Name* entryName = nullptr;
        const Value* entryValue = nullptr;
        if (const LONG status = valueAt(key, index, &entryName, &entryValue)) return status;
        const Name& valueName = *entryName;
        const Value& value = *entryValue;
        const auto length = static_cast<DWORD>(value.data.size());
        const DWORD capacity = dataSize ? *dataSize : 0;
        if (type) *type = value.type;
        if (dataSize) *dataSize = length;
        if (valueName.size() >= *nameSize) return ERROR_MORE_DATA;
        std::memcpy(name, valueName.c_str(), (valueName.size() + 1) * sizeof(char16_t));
        *nameSize = static_cast<DWORD>(valueName.size());
        if (!data) return ERROR_SUCCESS;
        if (length > capacity) return ERROR_MORE_DATA;
        copyData(value.type, value.data, sizeof(char16_t), data, capacity);
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
