// The key-creation settings: the one place where the library creates a key, so every key gets
// the same class text, options, access and security attributes.
#include "registry_internal.h"

BOOL regInitSecurityAttributes(SECURITY_ATTRIBUTES* attributes, SECURITY_DESCRIPTOR* descriptor) {
    const BOOL result = os::InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION);
    attributes->nLength = sizeof(SECURITY_ATTRIBUTES);
    attributes->lpSecurityDescriptor = descriptor;
    attributes->bInheritHandle = TRUE;
    return result;
}

namespace duz {

namespace {

LONG createNamed(HKEY root, const char* subKey, char* keyClass, SECURITY_ATTRIBUTES* attributes,
                 HKEY* key, DWORD* disposition) {
    return os::RegCreateKeyExA(root, subKey, 0, keyClass, REG_OPTION_NON_VOLATILE,
                               REG_CREATE_ACCESS, attributes, key, disposition);
}
LONG createNamed(HKEY root, const WCHAR* subKey, WCHAR* keyClass,
                 SECURITY_ATTRIBUTES* attributes, HKEY* key, DWORD* disposition) {
    return os::RegCreateKeyExW(root, subKey, 0, keyClass, REG_OPTION_NON_VOLATILE,
                               REG_CREATE_ACCESS, attributes, key, disposition);
}

}  // namespace

template <typename Char>
LONG regCreateWithSettings(HKEY root, const Char* subKey, HKEY* key) {
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
    regInitSecurityAttributes(&attributes, &descriptor);
    // The class text is ASCII, the same units in either form; the functions take it writable.
    Char keyClass[sizeof REG_KEY_CLASS];
    for (size_t i = 0; i < sizeof REG_KEY_CLASS; ++i)
        keyClass[i] = static_cast<Char>(REG_KEY_CLASS[i]);
    DWORD disposition = 0;
    return createNamed(root, subKey, keyClass, &attributes, key, &disposition);
}

template LONG regCreateWithSettings(HKEY, const char*, HKEY*);
template LONG regCreateWithSettings(HKEY, const WCHAR*, HKEY*);

}  // namespace duz
