// The one place where the library creates a key, so every key gets the same settings.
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
