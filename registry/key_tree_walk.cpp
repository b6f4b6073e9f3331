// The walk of a key's subtree that the tree routines of both forms share: one open key a level,
// held in a block that grows as the walk goes down, so no call recurses and no path the
// registry is handed is longer than one name.
#include <cstring>

#include "registry_internal.h"

namespace duz {

namespace {

// Enough levels for most trees; the block doubles from there up to TREE_DEPTH_LIMIT.
constexpr size_t FIRST_CAPACITY = 8;

template <typename Char>
bool makeRoom(TreeWalkOf<Char>* walk) {
    if (walk->depth < walk->capacity) return true;
    const size_t capacity = walk->capacity == 0 ? FIRST_CAPACITY : walk->capacity * 2;
    auto* levels =
        static_cast<TreeLevelOf<Char>*>(os::malloc(capacity * sizeof(TreeLevelOf<Char>)));
    if (levels == nullptr) return false;
    if (walk->depth > 0)
        std::memcpy(static_cast<void*>(levels), walk->levels,
                    walk->depth * sizeof(TreeLevelOf<Char>));
    os::free(walk->levels);
    walk->levels = levels;
    walk->capacity = capacity;
    return true;
}

template <typename Char>
LONG push(TreeWalkOf<Char>* walk, HKEY parent, const Char* name, DWORD options, REGSAM access) {
    if (walk->depth == TREE_DEPTH_LIMIT) return ERROR_BAD_PATHNAME;
    if (!makeRoom(walk)) return ERROR_NOT_ENOUGH_MEMORY;
    TreeLevelOf<Char>& level = walk->levels[walk->depth];
    level.key = nullptr;
    const LONG opened = regOpenNamed(parent, name, options, access, &level.key);
    if (opened != ERROR_SUCCESS) return opened;
    level.paired = nullptr;
    level.next = 0;
    level.name[0] = 0;
    ++walk->depth;
    return ERROR_SUCCESS;
}

}  // namespace

RegStatus regWalkStart(TreeWalk* walk, const char* rootName, const char* subKey, REGSAM access,
                       const char* machine, const char* destRootName) {
    *walk = TreeWalk{};
    walk->machine = machine;
    RegStatus resolved = regResolveRoot(rootName, &walk->root, machine);
    if (resolved != REG_STATUS_OK) {
        walk->root = nullptr;
        return resolved;
    }
    const LONG opened = push(walk, walk->root, subKey, 0, access);
    if (opened != ERROR_SUCCESS) {
        regWalkEnd(walk);
        return regMapStatus(opened);
    }
    if (destRootName == nullptr) return REG_STATUS_OK;
    resolved = regResolveRoot(destRootName, &walk->destRoot, machine);
    if (resolved != REG_STATUS_OK) {
        // A failed connection leaves the predefined root, which is not the walk's to close.
        walk->destRoot = nullptr;
        regWalkEnd(walk);
    }
    return resolved;
}

LONG regWalkOpen(WideTreeWalk* walk, HKEY parent, const WCHAR* path, REGSAM access) {
    *walk = WideTreeWalk{};
    const LONG opened = push(walk, parent, path, 0, access);
    if (opened != ERROR_SUCCESS) regWalkEnd(walk);
    return opened;
}

template <typename Char>
LONG regWalkDown(TreeWalkOf<Char>* walk, const Char* name, REGSAM access) {
    const LONG opened = push(walk, regWalkKey(*walk), name, REG_OPTION_OPEN_LINK, access);
    if (opened == ERROR_SUCCESS) {
        // Copied up to the capacity by hand: strncpy's bound reads to GCC's optimizer as a
        // truncation, which warnings make an error in the Release build.
        Char* kept = walk->levels[walk->depth - 1].name;
        size_t length = 0;
        for (; length < TREE_NAME_CAPACITY<Char> && name[length] != 0; ++length)
            kept[length] = name[length];
        kept[length] = 0;
    }
    return opened;
}

template <typename Char>
void regWalkUp(TreeWalkOf<Char>* walk) {
    TreeLevelOf<Char>& level = walk->levels[walk->depth - 1];
    os::RegCloseKey(level.key);
    if (level.paired != nullptr) os::RegCloseKey(level.paired);
    --walk->depth;
}

template <typename Char>
RegStatus regWalkVisit(TreeWalkOf<Char>* walk,
                       RegStatus (*visit)(TreeWalkOf<Char>* walk, void* context), void* context) {
    const size_t top = walk->depth;
    RegStatus status = visit(walk, context);
    while (status == REG_STATUS_OK) {
        TreeLevelOf<Char>& level = walk->levels[walk->depth - 1];
        Char name[TREE_NAME_CAPACITY<Char> + 1] = {};
        const LONG found = regEnumNamed(level.key, level.next, name);
        if (found == ERROR_NO_MORE_ITEMS) {
            if (walk->depth == top) break;
            regWalkUp(walk);
            continue;
        }
        if (found != ERROR_SUCCESS) return regMapStatus(found);
        ++level.next;
        const LONG opened = regWalkDown(walk, name, KEY_READ);
        if (opened != ERROR_SUCCESS) return regMapStatus(opened);
        status = visit(walk, context);
    }
    return status;
}

template <typename Char>
void regWalkEnd(TreeWalkOf<Char>* walk) {
    while (walk->depth > 0) regWalkUp(walk);
    os::free(walk->levels);
    if (walk->root != nullptr) regClose(nullptr, walk->machine, walk->root);
    if (walk->destRoot != nullptr) regClose(nullptr, walk->machine, walk->destRoot);
    *walk = TreeWalkOf<Char>{};
}

bool regIsLink(HKEY key) {
    DWORD type = REG_NONE;
    return os::RegQueryValueExA(key, "SymbolicLinkValue", nullptr, &type, nullptr, nullptr) ==
               ERROR_SUCCESS &&
           type == REG_LINK;
}

// Both forms of the walk.
template LONG regWalkDown(TreeWalk*, const char*, REGSAM);
template LONG regWalkDown(WideTreeWalk*, const WCHAR*, REGSAM);
template void regWalkUp(TreeWalk*);
template void regWalkUp(WideTreeWalk*);
template RegStatus regWalkVisit(TreeWalk*, RegStatus (*)(TreeWalk*, void*), void*);
template RegStatus regWalkVisit(WideTreeWalk*, RegStatus (*)(WideTreeWalk*, void*), void*);
template void regWalkEnd(TreeWalk*);
template void regWalkEnd(WideTreeWalk*);

}  // namespace duz
