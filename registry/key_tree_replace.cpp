// Replacing one tree by a copy of another, refusing whatever would lose the source.
#include "registry_internal.h"

RegStatus regReplaceTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                         const char* destPath, const char* machine) {
    if (!regKnownRoot(sourceRoot) || !regKnownRoot(destRoot)) return REG_STATUS_INVALID_KEY;
    // Deleting a destination that is the source, holds it or lies inside it would delete the
    // source or part of it before it is copied.
    if (regKeyRelation(sourceRoot, sourcePath, destRoot, destPath) != KEY_RELATION_APART)
        return REG_STATUS_INDETERMINATE;
    int32_t exists = 0;
    const RegStatus tested = regKeyExists(sourceRoot, sourcePath, &exists, machine);
    if (tested != REG_STATUS_OK) return tested;
    if (exists == 0) return REG_STATUS_KEY_NOT_FOUND;
    // The same with the keys' own names, which see through every other name of a key.
    KeyRelation relation = KEY_RELATION_APART;
    const RegStatus related =
        regTreeRelation(sourceRoot, sourcePath, destRoot, destPath, machine, &relation);
    if (related != REG_STATUS_OK) return related;
    if (relation != KEY_RELATION_APART) return REG_STATUS_INDETERMINATE;
    const RegStatus deleted = regDeleteTree(destRoot, destPath, machine);
    if (deleted != REG_STATUS_OK && deleted != REG_STATUS_KEY_NOT_FOUND) return deleted;
    return regCopyTree(sourceRoot, sourcePath, destRoot, destPath, machine);
}
