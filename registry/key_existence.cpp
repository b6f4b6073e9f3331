// Testing whether a key exists.
#include "registry_internal.h"

using namespace duz;

RegStatus regKeyExists(const char* rootName, const char* subKey, int32_t* exists,
                       const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, subKey, KEY_READ, machine, &root, &key, regMapAbsenceAsAnswer);
    if (opened == REG_STATUS_INVALID_KEY || opened == REG_STATUS_NODE_UNREACHABLE) return opened;
    *exists = key != nullptr ? 1 : 0;
    if (key != nullptr) regClose(key, machine, root);
    return opened;
}
