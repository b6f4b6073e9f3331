// The string write and the raw value read behind the bridge's two registry methods.
#include "registry_internal.h"

using namespace duz;

// The string write is the expandable string kind of the write by kind.
RegStatus regSetExpandString(const char* rootName, const char* subKey, const char* valueName,
                             const char* text, const char* machine) {
    return regSetValueOfKind(rootName, subKey, valueName, reinterpret_cast<const BYTE*>(text),
                             VALUE_KIND_STRING, 0, 1, machine);
}

// The raw read is the read by kind without its outputs: the same query, the same zero byte.
RegStatus regGetValue(const char* rootName, const char* subKey, const char* valueName,
                      char* buffer, const char* machine) {
    ValueKind kind = VALUE_KIND_STRING;
    uint32_t byteCount = 0;
    int32_t expandable = 0;
    return regGetValueOfKind(rootName, subKey, valueName, buffer, &kind, &byteCount, &expandable,
                             machine);
}
