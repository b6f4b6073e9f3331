// Copying a key's values, exactly as stored, and its whole subtree to another place, walking
// the source and the destination down together one level at a time; one copy for both forms
// of the routines.
#include "registry_internal.h"

namespace duz {

namespace {

// What the copy carries from key to key: the one value buffer that every value goes through,
// and the value names' buffer, as long as the check of that form reads them.
template <typename Char>
struct CopyBuffers {
    ValueBuffer values;
    Char* name;
    DWORD room;  // characters, the terminator included
};

// Copies every value of the source key into the destination key, with its type and bytes.
template <typename Char>
RegStatus copyValues(HKEY source, HKEY dest, CopyBuffers<Char>* buffers) {
    for (DWORD i = 0;; ++i) {
        DWORD length = buffers->room;
        LONG result = regEnumValueNamed(source, i, buffers->name, &length);
        if (result == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        DWORD byteCount = 0;
        DWORD type = REG_NONE;
        if (result == ERROR_SUCCESS)
            result = regReadValueData(source, buffers->name, &buffers->values, &byteCount, &type);
        if (result == ERROR_SUCCESS)
            result = regWriteValue(dest, buffers->name, type, buffers->values.data, byteCount);
        if (result != ERROR_SUCCESS) return regMapStatus(result);
    }
}

// The walk's visit: creates the destination key of the source key below the destination of
// its parent (the top's is made before the walk starts), then copies the values into it
// through the buffers that the context is.
template <typename Char>
RegStatus copyKey(TreeWalkOf<Char>* walk, void* buffers) {
    TreeLevelOf<Char>& level = walk->levels[walk->depth - 1];
    if (walk->depth > 1) {
        const LONG created =
            regCreateWithSettings(walk->levels[walk->depth - 2].paired, level.name, &level.paired);
        if (created != ERROR_SUCCESS) {
            level.paired = nullptr;
            return regMapCreationStatus(created);
        }
    }
    return copyValues(level.key, level.paired, static_cast<CopyBuffers<Char>*>(buffers));
}

// Creates the destination key destRoot\destPath, copies the walk's top into it and the
// subtree below it, and ends the walk.
template <typename Char>
RegStatus copyWalked(TreeWalkOf<Char>* walk, HKEY destRoot, const Char* destPath, Char* name,
                     DWORD room) {
    const LONG created = regCreateWithSettings(destRoot, destPath, &walk->levels[0].paired);
    if (created != ERROR_SUCCESS) walk->levels[0].paired = nullptr;
    RegStatus status = regMapCreationStatus(created);
    CopyBuffers<Char> buffers{{}, name, room};
    if (status == REG_STATUS_OK) status = regWalkVisit(walk, copyKey<Char>, &buffers);
    regFreeValueBuffer(&buffers.values);
    regWalkEnd(walk);
    return status;
}

}  // namespace

RegStatus regCopyCheckedTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                             const char* destPath, const char* machine) {
    TreeWalk walk;
    const RegStatus status =
        regWalkStart(&walk, sourceRoot, sourcePath, KEY_READ, machine, destRoot);
    if (status != REG_STATUS_OK) return status;
    char name[TREE_NAME_CAPACITY<char> + 1];
    return copyWalked(&walk, walk.destRoot, destPath, name, TREE_NAME_CAPACITY<char>);
}

RegStatus regCopyCheckedTreeBelow(HKEY root, const WCHAR* path, HKEY destRoot,
                                  const WCHAR* destPath, WCHAR* name, DWORD room) {
    WideTreeWalk walk;
    const LONG opened = regWalkOpen(&walk, root, path, KEY_READ);
    if (opened != ERROR_SUCCESS) return regMapStatus(opened);
    return copyWalked(&walk, destRoot, destPath, name, room);
}

}  // namespace duz

using namespace duz;

RegStatus regCopyTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                      const char* destPath, const char* machine) {
    if (!regKnownRoot(sourceRoot) || !regKnownRoot(destRoot)) return REG_STATUS_INVALID_KEY;
    // A destination below the source would show up among the source's subkeys and be copied
    // into itself without end. Checking once suffices: a child's destination lies below the
    // child's source only when the parent's did. The spelling decides the plain cases without
    // a call; the keys' own names decide the others (another name of the same key).
    if (regKeyRelation(destRoot, destPath, sourceRoot, sourcePath) == KEY_RELATION_FIRST_INSIDE)
        return REG_STATUS_INDETERMINATE;
    KeyRelation relation = KEY_RELATION_APART;
    RegStatus status =
        regTreeRelation(sourceRoot, sourcePath, destRoot, destPath, machine, &relation);
    if (status != REG_STATUS_OK) return status;
    if (relation == KEY_RELATION_FIRST_INSIDE) return REG_STATUS_INDETERMINATE;
    status = regCheckTreeCopyable(sourceRoot, sourcePath, destRoot, destPath, machine);
    if (status != REG_STATUS_OK) return status;
    return regCopyCheckedTree(sourceRoot, sourcePath, destRoot, destPath, machine);
}
