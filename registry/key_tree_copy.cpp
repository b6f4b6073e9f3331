// Copying a key's values, exactly as stored, and its whole subtree to another place, one
// self-contained step at a time.
#include "registry_internal.h"

namespace {

RegStatus copyValue(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                    const char* destPath, const char* valueName, const char* machine) {
    BYTE* data = nullptr;
    DWORD byteCount = 0;
    DWORD type = REG_NONE;
    const RegStatus read =
        regReadValueData(sourceRoot, sourcePath, valueName, &data, &byteCount, &type, machine);
    if (read != REG_STATUS_OK) return read;
    const RegStatus written =
        regSetValueBytes(destRoot, destPath, valueName, data, static_cast<int32_t>(byteCount),
                         static_cast<int32_t>(type), machine);
    os::free(data);
    return written;
}

// Creates the destination key and copies the values into it.
RegStatus copyKey(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                  const char* destPath, const char* machine) {
    char** values = nullptr;
    int32_t count = 0;
    RegStatus status = regListValueNames(sourceRoot, sourcePath, &values, &count, machine);
    if (status == REG_STATUS_OK) status = regCreateKey(destRoot, destPath, machine);
    for (int32_t i = 0; status == REG_STATUS_OK && i < count; ++i)
        status = copyValue(sourceRoot, sourcePath, destRoot, destPath, values[i], machine);
    regFreeNameList(values, count);
    return status;
}

RegStatus copySubKey(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                     const char* destPath, const char* name, const char* machine);

RegStatus copyTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                   const char* destPath, const char* machine) {
    RegStatus status = copyKey(sourceRoot, sourcePath, destRoot, destPath, machine);
    if (status != REG_STATUS_OK) return status;
    char** children = nullptr;
    int32_t count = 0;
    status = regListSubKeys(sourceRoot, sourcePath, &children, &count, machine);
    for (int32_t i = 0; status == REG_STATUS_OK && i < count; ++i)
        status = copySubKey(sourceRoot, sourcePath, destRoot, destPath, children[i], machine);
    regFreeNameList(children, count);
    return status;
}

RegStatus copySubKey(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                     const char* destPath, const char* name, const char* machine) {
    char* sourceChild = regChildPath(sourcePath, name);
    char* destChild = regChildPath(destPath, name);
    const RegStatus status =
        sourceChild == nullptr || destChild == nullptr
            ? REG_STATUS_INDETERMINATE
            : copyTree(sourceRoot, sourceChild, destRoot, destChild, machine);
    os::free(sourceChild);
    os::free(destChild);
    return status;
}

}  // namespace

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
    const RegStatus related =
        regTreeRelation(sourceRoot, sourcePath, destRoot, destPath, machine, &relation);
    if (related != REG_STATUS_OK) return related;
    if (relation == KEY_RELATION_FIRST_INSIDE) return REG_STATUS_INDETERMINATE;
    return copyTree(sourceRoot, sourcePath, destRoot, destPath, machine);
}
