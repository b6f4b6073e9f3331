// RegConnectRegistryW and RegConnectRegistryA: only this machine's own registry is reachable.
#include <unistd.h>

#include <cstring>

#include "ansi_names.h"
#include "guarded.h"

namespace duz::target {

using namespace duz::stand_in;

namespace {

// Whether the name is this machine's: its host name or the host name's first label (which
// is what Windows and Wine call the computer name), in any case, with or without the two
// leading backslashes of a UNC name.
bool isLocalMachine(Name machine) {
    if (machine.empty()) return true;
    if (machine.compare(0, 2, u"\\\\") == 0) machine.erase(0, 2);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return false;
    const Name hostName(host, host + std::strlen(host));
    return compareNames(machine, hostName) == 0 ||
           compareNames(machine, hostName.substr(0, hostName.find(u'.'))) == 0;
}

// As in Wine, the local registry is reached through the very handle that was passed in, so
// a predefined handle comes back as itself.
LONG connect(const Name& machine, HKEY key, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    if (!isLocalMachine(machine)) return ERROR_BAD_NETPATH;
    *result = key;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegConnectRegistryW(LPCWSTR machine, HKEY key, PHKEY result) {
    return guarded([&]() -> LONG { return connect(wideName(machine), key, result); });
}

LONG RegConnectRegistryA(LPCSTR machine, HKEY key, PHKEY result) {
    return guarded([&]() -> LONG { return connect(wideName(machine), key, result); });
}

}  // namespace duz::target
