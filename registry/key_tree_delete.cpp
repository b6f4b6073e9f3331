// Deleting a key with its whole subtree, deepest keys first, walking down one level at a time
// and never through a registry link; one deletion for both forms of the routines.
#include "registry_internal.h"

namespace duz {

namespace {

LONG deleteNamed(HKEY parent, const char* name) { return os::RegDeleteKeyA(parent, name); }
LONG deleteNamed(HKEY parent, const WCHAR* name) { return os::RegDeleteKeyW(parent, name); }

// What NtDeleteKey's status is as a Windows result: the refusals the registry gives (a key
// that still has subkeys, a right that is missing) are 5, as from RegDeleteKeyA; every other
// failure keeps its own number, which no mapping names.
LONG resultOf(NTSTATUS status) {
    if (status == STATUS_SUCCESS) return ERROR_SUCCESS;
    if (status == STATUS_ACCESS_DENIED || status == STATUS_CANNOT_DELETE)
        return ERROR_ACCESS_DENIED;
    return static_cast<LONG>(status);
}

// Deletes the current key, which is below the top: a registry link by its own handle (deleting
// it by name would reach its target), any other key by its name below its parent. The walk
// goes up to the parent either way.
template <typename Char>
LONG deleteCurrent(TreeWalkOf<Char>* walk) {
    if (regIsLink(regWalkKey(*walk))) {
        HKEY link = nullptr;
        LONG result = regOpenNamed(regWalkParent(*walk), regWalkName(*walk),
                                   REG_OPTION_OPEN_LINK, DELETE, &link);
        regWalkUp(walk);
        if (result == ERROR_SUCCESS) {
            result = resultOf(os::NtDeleteKey(link));
            os::RegCloseKey(link);
        }
        return result;
    }
    Char name[TREE_NAME_CAPACITY<Char> + 1];
    for (DWORD i = 0; i <= TREE_NAME_CAPACITY<Char>; ++i) name[i] = regWalkName(*walk)[i];
    regWalkUp(walk);
    return deleteNamed(regWalkKey(*walk), name);
}

// Deletes the walk's top, root\path, with its whole subtree, and ends the walk.
template <typename Char>
RegStatus deleteWalked(TreeWalkOf<Char>* walk, HKEY root, const Char* path) {
    // Deleting a key moves the ones after it, so the first subkey is always the next. Once a
    // key below the top cannot be listed or deleted, its parent can no longer go either: the
    // walk goes straight up, submitting each key on the way (the registry refuses them, as
    // they still hold a subkey), and the top's deletion decides the result.
    bool stuck = false;
    for (;;) {
        Char name[TREE_NAME_CAPACITY<Char> + 1] = {};
        const LONG found = stuck ? ERROR_NO_MORE_ITEMS : regEnumNamed(regWalkKey(*walk), 0, name);
        if (found == ERROR_SUCCESS) {
            stuck = regWalkDown(walk, name, KEY_READ) != ERROR_SUCCESS;
            continue;
        }
        if (found != ERROR_NO_MORE_ITEMS) {
            // A key that cannot be listed is kept; the top's listing is the result.
            if (walk->depth == 1) {
                regWalkEnd(walk);
                return regMapStatus(found);
            }
            regWalkUp(walk);
            stuck = true;
            continue;
        }
        if (walk->depth == 1) break;
        stuck = deleteCurrent(walk) != ERROR_SUCCESS;
    }
    // The top is deleted by its path from the root, as regDeleteKey does.
    regWalkUp(walk);
    const RegStatus status = regMapDeletionStatus(deleteNamed(root, path));
    regWalkEnd(walk);
    return status;
}

}  // namespace

RegStatus regDeleteTreeBelow(HKEY root, const WCHAR* path) {
    WideTreeWalk walk;
    const LONG opened = regWalkOpen(&walk, root, path, KEY_READ);
    if (opened != ERROR_SUCCESS) return regMapStatus(opened);
    return deleteWalked(&walk, root, path);
}

}  // namespace duz

using namespace duz;

RegStatus regDeleteTree(const char* rootName, const char* subKey, const char* machine) {
    TreeWalk walk;
    const RegStatus started = regWalkStart(&walk, rootName, subKey, KEY_READ, machine);
    if (started != REG_STATUS_OK) return started;
    return deleteWalked(&walk, walk.root, subKey);
}
