// Writing a value's bytes with a registry type of the caller's choice.
#include "registry_internal.h"

using namespace duz;

RegStatus regSetValueBytes(const char* rootName, const char* subKey, const char* valueName,
                           const BYTE* data, int32_t byteCount, int32_t registryType,
                           const char* machine) {
    if (!regKnownRoot(rootName)) return REG_STATUS_INVALID_KEY;
    if (byteCount < 0) return REG_STATUS_INDETERMINATE;
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus created = regResolveAndCreate(rootName, subKey, machine, &root, &key);
    if (created != REG_STATUS_OK) return created;
    const LONG written = regWriteValue(key, valueName, static_cast<DWORD>(registryType), data,
                                       static_cast<DWORD>(byteCount));
    return regCloseAndMap(key, written, machine, root);
}
