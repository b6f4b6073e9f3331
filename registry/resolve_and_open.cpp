// The first steps that routines of both forms share: resolving the root and opening or
// creating the key. A failure leaves nothing held and is mapped by the routine's own mapping.
#include "registry_internal.h"

namespace duz {

namespace {

// The root resolution of each form.
RegStatus resolveNamed(const char* rootName, HKEY* root, const char* machine) {
    return regResolveRoot(rootName, root, machine);
}
RegStatus resolveNamed(const WCHAR* rootName, HKEY* root, const WCHAR* machine) {
    return regResolveRootWide(rootName, root, machine);
}

// The key's open or creation, once the root is held: 0 with the key held; otherwise *key
// null, the connected root closed, and the mapping of the result.
template <typename Char>
RegStatus keepOrRelease(LONG result, const Char* machine, HKEY root, HKEY* key,
                        RegStatus (*mapping)(LONG)) {
    if (result == ERROR_SUCCESS) return REG_STATUS_OK;
    *key = nullptr;
    regClose(nullptr, machine, root);
    return mapping(result);
}

}  // namespace

template <typename Char>
RegStatus regResolveAndOpen(const Char* rootName, const Char* subKey, REGSAM access,
                            const Char* machine, HKEY* root, HKEY* key,
                            RegStatus (*mapping)(LONG)) {
    const RegStatus resolved = resolveNamed(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    return keepOrRelease(regOpenNamed(*root, subKey, 0, access, key), machine, *root, key,
                         mapping);
}

template <typename Char>
RegStatus regResolveAndCreate(const Char* rootName, const Char* subKey, const Char* machine,
                              HKEY* root, HKEY* key, RegStatus (*mapping)(LONG)) {
    const RegStatus resolved = resolveNamed(rootName, root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    return keepOrRelease(regCreateWithSettings(*root, subKey, key), machine, *root, key,
                         mapping);
}

template RegStatus regResolveAndOpen(const char*, const char*, REGSAM, const char*, HKEY*, HKEY*,
                                     RegStatus (*)(LONG));
template RegStatus regResolveAndOpen(const WCHAR*, const WCHAR*, REGSAM, const WCHAR*, HKEY*,
                                     HKEY*, RegStatus (*)(LONG));
template RegStatus regResolveAndCreate(const char*, const char*, const char*, HKEY*, HKEY*,
                                       RegStatus (*)(LONG));
template RegStatus regResolveAndCreate(const WCHAR*, const WCHAR*, const WCHAR*, HKEY*, HKEY*,
                                       RegStatus (*)(LONG));

}  // namespace duz
