// The closing rule that every routine of both forms returns through, and the rule with a
// mapping.
#include "registry_internal.h"

namespace duz {

template <typename Char>
void regClose(HKEY key, const Char* machine, HKEY root) {
    if (key != nullptr) os::RegCloseKey(key);
    // A predefined root is never closed; a connected one is the routine's own.
    if (machine != nullptr && root != nullptr) os::RegCloseKey(root);
}

template void regClose(HKEY, const char*, HKEY);
template void regClose(HKEY, const WCHAR*, HKEY);

RegStatus regCloseAndMapBy(HKEY key, LONG windowsResult, const char* machine, HKEY root,
                           RegStatus (*mapping)(LONG)) {
    regClose(key, machine, root);
    return mapping(windowsResult);
}

}  // namespace duz

using namespace duz;

RegStatus regCloseAndMap(HKEY key, LONG windowsResult, const char* machine, HKEY root) {
    return regCloseAndMapBy(key, windowsResult, machine, root, regMapStatus);
}
