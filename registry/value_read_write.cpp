// The string write and the raw value read behind the bridge's two registry methods.
#include "registry_internal.h"

// The string write is the expandable string kind of the write by kind.
RegStatus regSetExpandString(const char* rootName, const char* subKey, const char* valueName,
                             const char* text, const char* machine) {
    return regSetValueOfKind(rootName, subKey, valueName, reinterpret_cast<const BYTE*>(text),
                             VALUE_KIND_STRING, 0, 1, machine);
}

RegStatus regGetValue(const char* rootName, const char* subKey, const char* valueName,
                      char* buffer, const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened = regResolveAndOpen(rootName, subKey, KEY_READ, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    DWORD type = REG_NONE;
    DWORD size = 0;
    const LONG queried = regQueryIntoBuffer(key, valueName, buffer, &type, &size);
    regCloseAndMap(key, queried, machine, root);
    return queried;
}
