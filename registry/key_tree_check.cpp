// What would make a tree copy fail for sure, found before anything is written: a source that
// cannot be read, a value name longer than the copy reads, a tree deeper than it walks, or a
// registry link, which the copy does not make.
#include "registry_internal.h"

namespace {

RegStatus checkKey(TreeWalk* walk, void*) {
    // A link below the key named would come out as a plain key holding its SymbolicLinkValue.
    if (walk->depth > 1 && regWalkAtLink(*walk)) return REG_STATUS_INDETERMINATE;
    char name[TREE_NAME_CAPACITY + 1];
    for (DWORD i = 0;; ++i) {
        DWORD length = TREE_NAME_CAPACITY;
        const LONG found = os::RegEnumValueA(regWalkKey(*walk), i, name, &length, nullptr, nullptr,
                                             nullptr, nullptr);
        if (found == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        // 234 for a name that does not fit: 29.
        if (found != ERROR_SUCCESS) return regMapStatus(found);
    }
}

}  // namespace

RegStatus regCheckTreeCopyable(const char* rootName, const char* path, const char* machine) {
    TreeWalk walk;
    RegStatus status = regWalkStart(&walk, rootName, path, KEY_READ, machine);
    if (status != REG_STATUS_OK) return status;
    status = regWalkVisit(&walk, checkKey, nullptr);
    regWalkEnd(&walk);
    return status;
}
