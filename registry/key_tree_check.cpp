// What would make a tree copy fail for sure, found before anything is written: a source that
// cannot be read, a value name longer than the copy reads, a tree deeper than it walks, or a
// registry link, which the copy does not make, in the source or where the copy would write.
// One check for both forms of the routines.
#include "registry_internal.h"

namespace duz {

namespace {

// The value names' buffer of the check, as long as the copy of that form reads them.
template <typename Char>
struct NameRoom {
    Char* name;
    DWORD room;  // characters, the terminator included
};

// The walk's visit. Each level holds, paired with the source key, the key at its place in the
// destination when that exists (opened as itself, a link included).
template <typename Char>
RegStatus checkKey(TreeWalkOf<Char>* walk, void* names) {
    TreeLevelOf<Char>& level = walk->levels[walk->depth - 1];
    if (walk->depth > 1) {
        // A link in the source would come out as a plain key holding its SymbolicLinkValue.
        if (regIsLink(level.key)) return REG_STATUS_INDETERMINATE;
        // A link in the destination would take the copy to its target.
        const HKEY destParent = walk->levels[walk->depth - 2].paired;
        if (destParent != nullptr &&
            regOpenNamed(destParent, level.name, REG_OPTION_OPEN_LINK, KEY_READ,
                         &level.paired) != ERROR_SUCCESS)
            level.paired = nullptr;
        if (level.paired != nullptr && regIsLink(level.paired)) return REG_STATUS_INDETERMINATE;
    }
    const auto* buffer = static_cast<const NameRoom<Char>*>(names);
    for (DWORD i = 0;; ++i) {
        DWORD length = buffer->room;
        const LONG found = regEnumValueNamed(level.key, i, buffer->name, &length);
        if (found == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        // 234 for a name that does not fit: 29.
        if (found != ERROR_SUCCESS) return regMapStatus(found);
    }
}

// Checks the tree from the walk's top, with the destination's key at its place when destRoot
// is not null, and ends the walk.
template <typename Char>
RegStatus checkWalked(TreeWalkOf<Char>* walk, HKEY destRoot, const Char* destPath,
                      NameRoom<Char>* names) {
    // A destination that does not exist (or cannot be opened) has nothing of its own to
    // check; the copy tells what it finds when it creates it.
    if (destRoot == nullptr ||
        regOpenNamed(destRoot, destPath, 0, KEY_READ, &walk->levels[0].paired) != ERROR_SUCCESS)
        walk->levels[0].paired = nullptr;
    const RegStatus status = regWalkVisit(walk, checkKey<Char>, names);
    regWalkEnd(walk);
    return status;
}

}  // namespace

RegStatus regCheckTreeCopyable(const char* rootName, const char* path, const char* destRoot,
                               const char* destPath, const char* machine) {
    TreeWalk walk;
    const RegStatus status = regWalkStart(&walk, rootName, path, KEY_READ, machine, destRoot);
    if (status != REG_STATUS_OK) return status;
    char name[TREE_NAME_CAPACITY<char> + 1];
    NameRoom<char> names{name, TREE_NAME_CAPACITY<char>};
    return checkWalked(&walk, walk.destRoot, destPath, &names);
}

RegStatus regCheckTreeCopyableBelow(HKEY root, const WCHAR* path, HKEY destRoot,
                                    const WCHAR* destPath, WCHAR* name, DWORD room) {
    WideTreeWalk walk;
    const LONG opened = regWalkOpen(&walk, root, path, KEY_READ);
    if (opened != ERROR_SUCCESS) return regMapStatus(opened);
    NameRoom<WCHAR> names{name, room};
    return checkWalked(&walk, destRoot, destPath, &names);
}

}  // namespace duz
