// RegConnectRegistryA: only this machine's own registry is reachable.
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "guarded.h"

namespace duz::target {

namespace {

// Whether the name is this machine's: its host name or the host name's first label (which
// is what Windows and Wine call the computer name), in any case, with or without the two
// leading backslashes of a UNC name.
bool isLocalMachine(LPCSTR machine) {
    if (!*machine) return true;
    if (machine[0] == '\\' && machine[1] == '\\') machine += 2;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return false;
    if (strcasecmp(machine, host) == 0) return true;
    const size_t label = std::strcspn(host, ".");
    return std::strlen(machine) == label && strncasecmp(machine, host, label) == 0;
}

}  // namespace

// As in Wine, the local registry is reached through the very handle that was passed in, so
// a predefined handle comes back as itself.
LONG RegConnectRegistryA(LPCSTR machine, HKEY key, PHKEY result) {
    return duz::stand_in::guarded([&]() -> LONG {
        if (!result) return ERROR_INVALID_PARAMETER;
        if (machine && !isLocalMachine(machine)) return ERROR_BAD_NETPATH;
        *result = key;
        return ERROR_SUCCESS;
    });
}

}  // namespace duz::target
