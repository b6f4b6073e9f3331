// Testing whether a key exists.
#include "registry_internal.h"

namespace {

// A missing key or path is an answer, not a failure of the test.
RegStatus mapAbsenceAsAnswer(LONG windowsResult) {
    if (windowsResult == ERROR_FILE_NOT_FOUND || windowsResult == ERROR_PATH_NOT_FOUND)
        return REG_STATUS_OK;
    return regMapStatus(windowsResult);
}

}  // namespace

RegStatus regKeyExists(const char* rootName, const char* subKey, int32_t* exists,
                       const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus opened =
        regResolveAndOpen(rootName, subKey, KEY_READ, machine, &root, &key, mapAbsenceAsAnswer);
    if (opened == REG_STATUS_INVALID_KEY || opened == REG_STATUS_NODE_UNREACHABLE) return opened;
    *exists = key != nullptr ? 1 : 0;
    if (key != nullptr) regClose(key, machine, root);
    return opened;
}
