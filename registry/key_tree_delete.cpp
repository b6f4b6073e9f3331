// Deleting a key with its whole subtree, deepest keys first, one self-contained step at a time.
#include "registry_internal.h"

RegStatus regDeleteTree(const char* rootName, const char* subKey, const char* machine) {
    char** children = nullptr;
    int32_t count = 0;
    const RegStatus listed = regListSubKeys(rootName, subKey, &children, &count, machine);
    if (listed != REG_STATUS_OK) {
        regFreeNameList(children, count);
        return listed;
    }
    // A child that cannot be deleted leaves its parent undeletable, so the other children are
    // not attempted; the key itself is still submitted and its deletion decides the result.
    for (int32_t i = 0; i < count; ++i) {
        char* childPath = regChildPath(subKey, children[i]);
        if (childPath == nullptr) {
            regFreeNameList(children, count);
            return REG_STATUS_INDETERMINATE;
        }
        const RegStatus child = regDeleteTree(rootName, childPath, machine);
        os::free(childPath);
        if (child != REG_STATUS_OK) break;
    }
    regFreeNameList(children, count);
    return regDeleteKey(rootName, subKey, machine);
}
