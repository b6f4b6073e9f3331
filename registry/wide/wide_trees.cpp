// Deleting, copying and replacing whole trees in UTF-16 through the walk, the check, the copy
// and the deletion that the byte-form routines use: one key at a time and without recursion,
// so that no depth of the registry's can exhaust the stack, and never through a registry link
// below the key named.
#include "wide_steps.h"

namespace duz {

namespace {

constexpr WCHAR BACKSLASH = '\\';

// One of the tree steps that read value names (the check before a copy, the copy), given a
// buffer for the longest name: 29 when it cannot be allocated.
RegStatus withNameRoom(RegStatus (*step)(HKEY sourceRoot, const WCHAR* sourcePath,
                                         HKEY destRoot, const WCHAR* destPath, WCHAR* name,
                                         DWORD room),
                       HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot,
                       const WCHAR* destPath) {
    auto* name = static_cast<WCHAR*>(os::malloc(REG_VALUE_NAME_ROOM * sizeof(WCHAR)));
    if (name == nullptr) return REG_STATUS_INDETERMINATE;
    const RegStatus status =
        step(sourceRoot, sourcePath, destRoot, destPath, name, REG_VALUE_NAME_ROOM);
    os::free(name);
    return status;
}

WCHAR upper(WCHAR unit) { return unit >= 'a' && unit <= 'z' ? static_cast<WCHAR>(unit - 32) : unit; }

// Whether the inner key, as spelt, is the outer one or lies below it: the same root, and the
// outer path's names leading the inner's, compared without regard to ASCII case, with runs of
// backslashes as one and those at either end ignored.
bool spelledWithin(const char* innerRoot, const WCHAR* inner, const char* outerRoot,
                   const WCHAR* outer) {
    if (innerRoot != outerRoot) return false;
    for (;;) {
        while (*inner == BACKSLASH) ++inner;
        while (*outer == BACKSLASH) ++outer;
        if (*outer == 0) return true;
        while (*inner != 0 && *inner != BACKSLASH && upper(*inner) == upper(*outer)) {
            ++inner;
            ++outer;
        }
        if ((*outer != 0 && *outer != BACKSLASH) || (*inner != 0 && *inner != BACKSLASH))
            return false;
    }
}

bool sourceExists(HKEY root, const WCHAR* path, RegStatus* status) {
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExW(root, path, 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) os::RegCloseKey(key);
    *status = regMapStatus(opened);
    return opened == ERROR_SUCCESS;
}

// The two trees of a copy or a replacement: each root held (resolved, or connected when remote)
// with its full name, and the path below it.
struct TreePair {
    HKEY source;
    const char* sourceName;
    const WCHAR* sourcePath;
    HKEY dest;
    const char* destName;
    const WCHAR* destPath;
    bool remote;
};

// The relation of the two keys by what they are, as regTreeRelationBelow tells it.
RegStatus relationOf(const TreePair& pair, KeyRelation* relation) {
    return regTreeRelationBelow(pair.sourceName, pair.source, pair.sourcePath, pair.destName,
                                pair.dest, pair.destPath, pair.remote, relation);
}

// The first steps of both routines, and their last: resolves both roots and, when the source
// exists, takes the routine's own steps on the pair; closes both roots again.
RegStatus withExistingSource(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                             const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine,
                             RegStatus (*steps)(const TreePair& pair)) {
    HKEY source = nullptr;
    RegStatus status = regResolveRootWide(sourceRoot, &source, machine);
    if (status != REG_STATUS_OK) return status;
    HKEY dest = nullptr;
    status = regResolveRootWide(destRoot, &dest, machine);
    if (status != REG_STATUS_OK) {
        regClose(nullptr, machine, source);
        return status;
    }
    const TreePair pair{source, regRootNameWide(sourceRoot), sourcePath, dest,
                        regRootNameWide(destRoot), destPath, machine != nullptr};
    if (sourceExists(source, sourcePath, &status)) status = steps(pair);
    regClose(nullptr, machine, dest);
    regClose(nullptr, machine, source);
    return status;
}

// The copy's own steps.
RegStatus copyPair(const TreePair& pair) {
    // A destination below the source would show up among the source's subkeys and be copied
    // into itself without end. The spelling decides the plain cases without a call; the keys'
    // own names decide the others (another name of the same key).
    if (spelledWithin(pair.destName, pair.destPath, pair.sourceName, pair.sourcePath) &&
        !spelledWithin(pair.sourceName, pair.sourcePath, pair.destName, pair.destPath))
        return REG_STATUS_INDETERMINATE;
    KeyRelation relation = KEY_RELATION_APART;
    RegStatus status = relationOf(pair, &relation);
    if (status != REG_STATUS_OK) return status;
    if (relation == KEY_RELATION_FIRST_INSIDE) return REG_STATUS_INDETERMINATE;
    status = withNameRoom(regCheckTreeCopyableBelow, pair.source, pair.sourcePath, pair.dest,
                          pair.destPath);
    if (status != REG_STATUS_OK) return status;
    return withNameRoom(regCopyCheckedTreeBelow, pair.source, pair.sourcePath, pair.dest,
                        pair.destPath);
}

// The replacement's own steps.
RegStatus replacePair(const TreePair& pair) {
    // Deleting a destination that is the source, holds it or lies inside it would delete the
    // source or part of it before it is copied: by the spelling, then by the keys' own names,
    // which see through every other name of a key.
    if (spelledWithin(pair.destName, pair.destPath, pair.sourceName, pair.sourcePath) ||
        spelledWithin(pair.sourceName, pair.sourcePath, pair.destName, pair.destPath) ||
        regIsRootPathWide(pair.destPath))
        return REG_STATUS_INDETERMINATE;
    KeyRelation relation = KEY_RELATION_APART;
    RegStatus status = relationOf(pair, &relation);
    if (status != REG_STATUS_OK) return status;
    if (relation != KEY_RELATION_APART) return REG_STATUS_INDETERMINATE;
    // A source that cannot be copied keeps the destination as it is; the destination's own
    // links need no look, as they go with it, each deleted itself.
    status = withNameRoom(regCheckTreeCopyableBelow, pair.source, pair.sourcePath, nullptr,
                          nullptr);
    if (status != REG_STATUS_OK) return status;
    status = regDeleteTreeBelow(pair.dest, pair.destPath);
    if (status != REG_STATUS_OK && status != REG_STATUS_KEY_NOT_FOUND) return status;
    // From here a failure (the source changed since the check) leaves the destination partly
    // copied; nothing is rolled back.
    return withNameRoom(regCopyCheckedTreeBelow, pair.source, pair.sourcePath, pair.dest,
                        pair.destPath);
}

}  // namespace

RegStatus regDeleteTreeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRootWide(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const RegStatus status =
        regIsRootPathWide(path) ? REG_STATUS_INDETERMINATE : regDeleteTreeBelow(root, path);
    regClose(nullptr, machine, root);
    return status;
}

RegStatus regCopyTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                          const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine) {
    return withExistingSource(sourceRoot, sourcePath, destRoot, destPath, machine, copyPair);
}

RegStatus regReplaceTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                             const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine) {
    return withExistingSource(sourceRoot, sourcePath, destRoot, destPath, machine, replacePair);
}

}  // namespace duz
