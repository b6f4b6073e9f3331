// The first steps that routines share: resolving the root and opening or creating the key.
// A failure leaves nothing held and is mapped by the routine's own mapping.
#include "registry_internal.h"

namespace duz {

RegStatus regResolveAndOpen(const char* rootName, const char* subKey, REGSAM access,
                            const char* machine, HKEY* root, HKEY* key,
                            RegStatus (*mapping)(LONG)) {
    const RegStatus resolved = regResolveRoot(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG opened = os::RegOpenKeyExA(*root, subKey, 0, access, key);
    if (opened == ERROR_SUCCESS) return REG_STATUS_OK;
    *key = nullptr;
    regClose(nullptr, machine, *root);
    return mapping(opened);
}

RegStatus regResolveAndCreate(const char* rootName, const char* subKey, const char* machine,
                              HKEY* root, HKEY* key, RegStatus (*mapping)(LONG)) {
    const RegStatus resolved = regResolveRoot(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG created = regCreateWithSettings(*root, subKey, key);
    if (created == ERROR_SUCCESS) return REG_STATUS_OK;
    *key = nullptr;
    regClose(nullptr, machine, *root);
    return mapping(created);
}

}  // namespace duz
