// The first steps that routines share: resolving the root and opening or creating the key,
// the latter in the one place where the library creates a key, so every key gets the same
// settings.
#include "registry_internal.h"

LONG regCreateWithSettings(HKEY root, const char* subKey, HKEY* key) {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
    regInitSecurityAttributes(&attributes, &descriptor);
    char keyClass[sizeof REG_KEY_CLASS];
    for (size_t i = 0; i < sizeof REG_KEY_CLASS; ++i) keyClass[i] = REG_KEY_CLASS[i];
    DWORD disposition = 0;
    return os::RegCreateKeyExA(root, subKey, 0, keyClass, REG_OPTION_NON_VOLATILE,
                               REG_CREATE_ACCESS, &attributes, key, &disposition);
}

RegStatus regResolveAndOpen(const char* rootName, const char* subKey, REGSAM access,
                            const char* machine, HKEY* root, HKEY* key) {
    const RegStatus resolved = regResolveRoot(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG opened = os::RegOpenKeyExA(*root, subKey, 0, access, key);
    if (opened != ERROR_SUCCESS) return regCloseAndMap(nullptr, opened, machine, *root);
    return REG_STATUS_OK;
}

RegStatus regResolveAndCreate(const char* rootName, const char* subKey, const char* machine,
                              HKEY* root, HKEY* key) {
    const RegStatus resolved = regResolveRoot(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const LONG created = regCreateWithSettings(*root, subKey, key);
    if (created != ERROR_SUCCESS) return regCloseAndMap(nullptr, created, machine, *root);
    return REG_STATUS_OK;
}
