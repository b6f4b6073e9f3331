// Deleting a key with its whole subtree, deepest keys first, walking down one level at a time
// and never through a registry link.
#include "registry_internal.h"

namespace {

// Deletes the current key, which is below the top: a registry link by its own handle (deleting
// it by name would reach its target), any other key by its name below its parent. The walk
// goes up to the parent either way.
LONG deleteCurrent(TreeWalk* walk) {
    if (regIsLink(regWalkKey(*walk))) {
        HKEY link = nullptr;
        LONG result =
            os::RegOpenKeyExA(regWalkParent(*walk), regWalkName(*walk), REG_OPTION_OPEN_LINK,
                              DELETE, &link);
        regWalkUp(walk);
        if (result == ERROR_SUCCESS) {
            result = regLinkDeletionResult(os::NtDeleteKey(link));
            os::RegCloseKey(link);
        }
        return result;
    }
    char name[TREE_NAME_CAPACITY + 1];
    for (DWORD i = 0; i <= TREE_NAME_CAPACITY; ++i) name[i] = regWalkName(*walk)[i];
    regWalkUp(walk);
    return os::RegDeleteKeyA(regWalkKey(*walk), name);
}

}  // namespace

LONG regLinkDeletionResult(NTSTATUS status) {
    if (status == STATUS_SUCCESS) return ERROR_SUCCESS;
    if (status == STATUS_ACCESS_DENIED || status == STATUS_CANNOT_DELETE)
        return ERROR_ACCESS_DENIED;
    return static_cast<LONG>(status);
}

RegStatus regDeleteTree(const char* rootName, const char* subKey, const char* machine) {
    TreeWalk walk;
    const RegStatus started = regWalkStart(&walk, rootName, subKey, KEY_READ, machine);
    if (started != REG_STATUS_OK) return started;
    // Deleting a key moves the ones after it, so the first subkey is always the next. Once a
    // key below the top cannot be listed or deleted, its parent can no longer go either: the
    // walk goes straight up, submitting each key on the way (the registry refuses them, as
    // they still hold a subkey), and the top's deletion decides the result.
    bool stuck = false;
    for (;;) {
        char name[TREE_NAME_CAPACITY + 1] = {};
        const LONG found =
            stuck ? ERROR_NO_MORE_ITEMS
                  : os::RegEnumKeyA(regWalkKey(walk), 0, name, TREE_NAME_CAPACITY);
        if (found == ERROR_SUCCESS) {
            stuck = regWalkDown(&walk, name, KEY_READ) != ERROR_SUCCESS;
            continue;
        }
        if (found != ERROR_NO_MORE_ITEMS) {
            // A key that cannot be listed is kept; the top's listing is the result.
            if (walk.depth == 1) {
                regWalkEnd(&walk);
                return regMapStatus(found);
            }
            regWalkUp(&walk);
            stuck = true;
            continue;
        }
        if (walk.depth == 1) break;
        stuck = deleteCurrent(&walk) != ERROR_SUCCESS;
    }
    // The top is deleted by its path from the root, as regDeleteKey does.
    regWalkUp(&walk);
    const LONG deleted = os::RegDeleteKeyA(walk.root, subKey);
    const RegStatus status = regMapDeletionStatus(deleted);
    regWalkEnd(&walk);
    return status;
}
