// Copying a key's values, exactly as stored, and its whole subtree to another place, walking
// the source and the destination down together one level at a time.
#include "registry_internal.h"

namespace duz {

namespace {

// Copies every value of the source key into the destination key, with its type and bytes,
// each through the copy's one value buffer.
RegStatus copyValues(HKEY source, HKEY dest, ValueBuffer* buffer) {
    char name[TREE_NAME_CAPACITY<char> + 1];
    for (DWORD i = 0;; ++i) {
        DWORD length = TREE_NAME_CAPACITY<char>;
        LONG result =
            os::RegEnumValueA(source, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        DWORD byteCount = 0;
        DWORD type = REG_NONE;
        if (result == ERROR_SUCCESS)
            result = regReadValueData(source, name, buffer, &byteCount, &type);
        if (result == ERROR_SUCCESS) result = regWriteValue(dest, name, type, buffer->data, byteCount);
        if (result != ERROR_SUCCESS) return regMapStatus(result);
    }
}

// The walk's visit: creates the destination key of the source key below the destination of
// its parent (the top's is made before the walk starts), then copies the values into it
// through the value buffer that the context is.
RegStatus copyKey(TreeWalk* walk, void* valueBuffer) {
    TreeLevel& level = walk->levels[walk->depth - 1];
    if (walk->depth > 1) {
        const LONG created =
            regCreateWithSettings(walk->levels[walk->depth - 2].paired, level.name, &level.paired);
        if (created != ERROR_SUCCESS) {
            level.paired = nullptr;
            return regMapCreationStatus(created);
        }
    }
    return copyValues(level.key, level.paired, static_cast<ValueBuffer*>(valueBuffer));
}

}  // namespace

RegStatus regCopyCheckedTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                             const char* destPath, const char* machine) {
    TreeWalk walk;
    RegStatus status = regWalkStart(&walk, sourceRoot, sourcePath, KEY_READ, machine);
    if (status != REG_STATUS_OK) return status;
    HKEY root = nullptr;
    status = regResolveRoot(destRoot, &root, machine);
    if (status == REG_STATUS_OK) {
        const LONG created = regCreateWithSettings(root, destPath, &walk.levels[0].paired);
        if (created != ERROR_SUCCESS) walk.levels[0].paired = nullptr;
        status = regMapCreationStatus(created);
        ValueBuffer buffer;
        if (status == REG_STATUS_OK) status = regWalkVisit(&walk, copyKey, &buffer);
        regFreeValueBuffer(&buffer);
        regWalkEnd(&walk);
        regClose(nullptr, machine, root);
        return status;
    }
    regWalkEnd(&walk);
    return status;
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
