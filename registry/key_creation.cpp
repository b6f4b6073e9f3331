// Creating a key.
#include "registry_internal.h"

using namespace duz;

// Leaves the key in the registry but hands no handle back, only a status.
RegStatus regCreateKey(const char* rootName, const char* subKey, const char* machine) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    const RegStatus created =
        regResolveAndCreate(rootName, subKey, machine, &root, &key, regMapCreationStatus);
    if (created != REG_STATUS_OK) return created;
    // Closes root as well only when machine is non-null.
    regClose(key, machine, root);
    return REG_STATUS_OK;
}
