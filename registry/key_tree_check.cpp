// What would make a tree copy fail for sure, found before anything is written: a source that
// cannot be read, a value name longer than the copy reads, a tree deeper than it walks, or a
// registry link, which the copy does not make, in the source or where the copy would write.
#include "registry_internal.h"

namespace {

// The walk's visit. Each level holds, paired with the source key, the key at its place in the
// destination when that exists (opened as itself, a link included).
RegStatus checkKey(TreeWalk* walk, void*) {
    TreeLevel& level = walk->levels[walk->depth - 1];
    if (walk->depth > 1) {
        // A link in the source would come out as a plain key holding its SymbolicLinkValue.
        if (regIsLink(level.key)) return REG_STATUS_INDETERMINATE;
        // A link in the destination would take the copy to its target.
        const HKEY destParent = walk->levels[walk->depth - 2].paired;
        if (destParent != nullptr &&
            os::RegOpenKeyExA(destParent, level.name, REG_OPTION_OPEN_LINK, KEY_READ,
                              &level.paired) != ERROR_SUCCESS)
            level.paired = nullptr;
        if (level.paired != nullptr && regIsLink(level.paired)) return REG_STATUS_INDETERMINATE;
    }
    char name[TREE_NAME_CAPACITY<char> + 1];
    for (DWORD i = 0;; ++i) {
        DWORD length = TREE_NAME_CAPACITY<char>;
        const LONG found = os::RegEnumValueA(level.key, i, name, &length, nullptr, nullptr,
                                             nullptr, nullptr);
        if (found == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        // 234 for a name that does not fit: 29.
        if (found != ERROR_SUCCESS) return regMapStatus(found);
    }
}

}  // namespace

RegStatus regCheckTreeCopyable(const char* rootName, const char* path, const char* destRoot,
                               const char* destPath, const char* machine) {
    TreeWalk walk;
    RegStatus status = regWalkStart(&walk, rootName, path, KEY_READ, machine);
    if (status != REG_STATUS_OK) return status;
    HKEY root = nullptr;
    if (destRoot != nullptr) {
        status = regResolveRoot(destRoot, &root, machine);
        if (status != REG_STATUS_OK) root = nullptr;
    }
    if (status == REG_STATUS_OK) {
        // A destination that does not exist (or cannot be opened) has nothing of its own to
        // check; the copy tells what it finds when it creates it.
        if (root != nullptr &&
            os::RegOpenKeyExA(root, destPath, 0, KEY_READ, &walk.levels[0].paired) !=
                ERROR_SUCCESS)
            walk.levels[0].paired = nullptr;
        status = regWalkVisit(&walk, checkKey, nullptr);
    }
    regWalkEnd(&walk);
    if (root != nullptr) regClose(nullptr, machine, root);
    return status;
}
