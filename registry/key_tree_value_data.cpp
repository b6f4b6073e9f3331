// Reading a value as it is stored, type and every byte, for the tree copy of both forms.
#include "registry_internal.h"

namespace duz {

void regFreeValueBuffer(ValueBuffer* buffer) {
    if (buffer->data != nullptr) os::free(buffer->data);
    buffer->data = nullptr;
    buffer->capacity = 0;
}

namespace {

LONG queryNamed(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size) {
    return os::RegQueryValueExA(key, valueName, nullptr, type, data, size);
}
LONG queryNamed(HKEY key, const WCHAR* valueName, DWORD* type, BYTE* data, DWORD* size) {
    return os::RegQueryValueExW(key, valueName, nullptr, type, data, size);
}

}  // namespace

template <typename Char>
LONG regReadValueData(HKEY key, const Char* valueName, ValueBuffer* buffer, DWORD* byteCount,
                      DWORD* type) {
    // Most values fit the value buffer's size, so a query reads straight into the buffer; only
    // a larger value, whose size ERROR_MORE_DATA tells, needs a larger one.
    DWORD size = REG_VALUE_BUFFER_SIZE;
    if (buffer->capacity > 0) size = buffer->capacity;
    DWORD valueType = REG_NONE;
    for (;;) {
        if (size > buffer->capacity) {
            regFreeValueBuffer(buffer);
            buffer->data = static_cast<BYTE*>(os::malloc(size));
            if (buffer->data == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
            buffer->capacity = size;
        }
        DWORD read = buffer->capacity;
        const LONG result = queryNamed(key, valueName, &valueType, buffer->data, &read);
        if (result == ERROR_SUCCESS) {
            *byteCount = read;
            *type = valueType;
            return ERROR_SUCCESS;
        }
        if (result != ERROR_MORE_DATA) return result;
        // The value is larger than the buffer, or grew since the last query: the call told the
        // size it needs now.
        size = read;
    }
}

template LONG regReadValueData(HKEY, const char*, ValueBuffer*, DWORD*, DWORD*);
template LONG regReadValueData(HKEY, const WCHAR*, ValueBuffer*, DWORD*, DWORD*);

}  // namespace duz
