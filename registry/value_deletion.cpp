// Deleting one value.
#include "registry_internal.h"

using namespace duz;

RegStatus regDeleteValue(const char* rootName, const char* subKey, const char* valueName,
                         const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    // The key is opened, not created, so deleting from a missing key reports the failure and makes
    // no empty key. KEY_SET_VALUE is the right that deleting a value needs.
    const RegStatus opened =
        regResolveAndOpen(rootName, subKey, KEY_SET_VALUE, machine, &root, &key);
    if (opened != REG_STATUS_OK) return opened;
    const LONG deleted = os::RegDeleteValueA(key, valueName);
    return regCloseAndMap(key, deleted, machine, root);
}
