// Root-key resolution and the remote connection that every routine of the library starts with.
#include <cstring>

#include "registry_internal.h"

namespace {

struct RootKey {
    const char* name;
    HKEY handle;
};

}  // namespace

RegStatus regResolveRoot(const char* rootName, HKEY* root, const char* machine) {
    const RootKey roots[] = {
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    };
    for (const RootKey& candidate : roots) {
        if (!regSameIgnoringAsciiCase(rootName, std::strlen(rootName), candidate.name,
                                       std::strlen(candidate.name)))
            continue;
        *root = candidate.handle;
        if (machine == nullptr) return REG_STATUS_OK;
        // No computer has such a name, and Wine's RegConnectRegistryA crashes on it or, from
        // 65536 bytes, connects to the local registry.
        if (std::strlen(machine) >= os::TEXT_LIMIT) return REG_STATUS_NODE_UNREACHABLE;
        HKEY connected = nullptr;
        if (os::RegConnectRegistryA(machine, candidate.handle, &connected) != ERROR_SUCCESS)
            return REG_STATUS_NODE_UNREACHABLE;
        *root = connected;
        return REG_STATUS_OK;
    }
    return REG_STATUS_INVALID_KEY;
}
