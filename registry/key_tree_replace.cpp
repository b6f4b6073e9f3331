// Replacing one tree by a copy of another, refusing whatever would lose the source, and
// whatever would leave the destination deleted with no copy in its place.
#include "registry_internal.h"

using namespace duz;

RegStatus regReplaceTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                         const char* destPath, const char* machine) {
    if (!regKnownRoot(sourceRoot) || !regKnownRoot(destRoot)) return REG_STATUS_INVALID_KEY;
    // Deleting a destination that is the source, holds it or lies inside it would delete the
    // source or part of it before it is copied.
    if (regKeyRelation(sourceRoot, sourcePath, destRoot, destPath) != KEY_RELATION_APART)
        return REG_STATUS_INDETERMINATE;
    // The same with the keys' own names, which see through every other name of a key (a
    // missing source gives 22).
    KeyRelation relation = KEY_RELATION_APART;
    RegStatus status =
        regTreeRelation(sourceRoot, sourcePath, destRoot, destPath, machine, &relation);
    if (status != REG_STATUS_OK) return status;
    if (relation != KEY_RELATION_APART) return REG_STATUS_INDETERMINATE;
    // A source that cannot be copied keeps the destination as it is. The destination's own
    // links need no look: they go with it, each deleted itself.
    status = regCheckTreeCopyable(sourceRoot, sourcePath, nullptr, nullptr, machine);
    if (status != REG_STATUS_OK) return status;
    status = regDeleteTree(destRoot, destPath, machine);
    if (status != REG_STATUS_OK && status != REG_STATUS_KEY_NOT_FOUND) return status;
    // From here a failure (the source changed since the check) leaves the destination partly
    // copied; nothing is rolled back.
    return regCopyCheckedTree(sourceRoot, sourcePath, destRoot, destPath, machine);
}
