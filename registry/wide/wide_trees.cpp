// Deleting, copying and replacing whole trees in UTF-16 through the walk and the deletion that
// the byte-form routines use: one key at a time and without recursion, so that no depth of
// the registry's can exhaust the stack, and never through a registry link below the key named.
#include "wide_steps.h"

namespace duz {

namespace {

constexpr WCHAR BACKSLASH = '\\';

// The copy's visit: creates the key below the destination of its parent (the top's is made
// before the walk), then copies every value with its type and bytes.
RegStatus copyKey(WideTreeWalk* walk, void* name) {
    TreeLevelOf<WCHAR>& level = walk->levels[walk->depth - 1];
    if (walk->depth > 1) {
        const LONG created = regCreateWithSettingsWide(walk->levels[walk->depth - 2].paired,
                                                       level.name, &level.paired);
        if (created != ERROR_SUCCESS) {
            level.paired = nullptr;
            return regMapCreationStatus(created);
        }
    }
    auto* valueName = static_cast<WCHAR*>(name);
    for (DWORD index = 0;; ++index) {
        DWORD size = REG_VALUE_NAME_ROOM;
        LONG result = os::RegEnumValueW(level.key, index, valueName, &size, nullptr, nullptr,
                                        nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) return REG_STATUS_OK;
        BYTE* data = nullptr;
        DWORD byteCount = 0;
        DWORD type = REG_NONE;
        if (result == ERROR_SUCCESS)
            result = regQueryWholeValue(level.key, valueName, &data, &byteCount, &type);
        if (result == ERROR_SUCCESS) {
            result = regSetValueDataWide(level.paired, valueName, type, data, byteCount);
            os::free(data);
        }
        if (result != ERROR_SUCCESS) return regMapStatus(result);
    }
}

// Whether a copy of the source tree would succeed as far as can be known before writing, as
// regCheckTreeCopyable tells, with the destination's key at its place when destRoot is not
// null.
RegStatus checkTree(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot,
                    const WCHAR* destPath) {
    auto* name = static_cast<WCHAR*>(os::malloc(REG_VALUE_NAME_ROOM * sizeof(WCHAR)));
    if (name == nullptr) return REG_STATUS_INDETERMINATE;
    const RegStatus status = regCheckTreeCopyableBelow(sourceRoot, sourcePath, destRoot,
                                                       destPath, name, REG_VALUE_NAME_ROOM);
    os::free(name);
    return status;
}

// The copy, without its checks: creates the destination key, copies the values into it and
// the subtree below it; the first failure is the result.
RegStatus copyTree(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot,
                   const WCHAR* destPath) {
    auto* name = static_cast<WCHAR*>(os::malloc(REG_VALUE_NAME_ROOM * sizeof(WCHAR)));
    if (name == nullptr) return REG_STATUS_INDETERMINATE;
    WideTreeWalk walk;
    RegStatus status = regMapStatus(regWalkOpen(&walk, sourceRoot, sourcePath, KEY_READ));
    if (status == REG_STATUS_OK) {
        status = regMapCreationStatus(
            regCreateWithSettingsWide(destRoot, destPath, &walk.levels[0].paired));
        if (status != REG_STATUS_OK) walk.levels[0].paired = nullptr;
        if (status == REG_STATUS_OK) status = regWalkVisit(&walk, copyKey, name);
    }
    regWalkEnd(&walk);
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

// Resolves both roots; on 0 both are held.
RegStatus resolveBoth(const WCHAR* sourceRoot, const WCHAR* destRoot, const WCHAR* machine,
                      HKEY* source, HKEY* dest) {
    RegStatus status = regResolveRootWide(sourceRoot, source, machine);
    if (status != REG_STATUS_OK) return status;
    status = regResolveRootWide(destRoot, dest, machine);
    if (status != REG_STATUS_OK) regCloseWide(nullptr, machine, *source);
    return status;
}

bool sourceExists(HKEY root, const WCHAR* path, RegStatus* status) {
    HKEY key = nullptr;
    const LONG opened = os::RegOpenKeyExW(root, path, 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) os::RegCloseKey(key);
    *status = regMapStatus(opened);
    return opened == ERROR_SUCCESS;
}

}  // namespace

RegStatus regDeleteTreeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRootWide(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const RegStatus status =
        regIsRootPathWide(path) ? REG_STATUS_INDETERMINATE : regDeleteTreeBelow(root, path);
    regCloseWide(nullptr, machine, root);
    return status;
}

RegStatus regCopyTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                          const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine) {
    HKEY source = nullptr;
    HKEY dest = nullptr;
    RegStatus status = resolveBoth(sourceRoot, destRoot, machine, &source, &dest);
    if (status != REG_STATUS_OK) return status;
    const char* sourceName = regRootNameWide(sourceRoot);
    const char* destName = regRootNameWide(destRoot);
    const bool within = spelledWithin(destName, destPath, sourceName, sourcePath);
    if (sourceExists(source, sourcePath, &status)) {
        // A destination below the source would show up among the source's subkeys and be
        // copied into itself without end. The spelling decides the plain cases without a call;
        // the keys' own names decide the others (another name of the same key).
        KeyRelation relation = KEY_RELATION_APART;
        if (within && !spelledWithin(sourceName, sourcePath, destName, destPath))
            status = REG_STATUS_INDETERMINATE;
        else
            status = regTreeRelationBelow(sourceName, source, sourcePath, destName, dest,
                                          destPath, machine != nullptr, &relation);
        if (status == REG_STATUS_OK && relation == KEY_RELATION_FIRST_INSIDE)
            status = REG_STATUS_INDETERMINATE;
        if (status == REG_STATUS_OK)
            status = checkTree(source, sourcePath, dest, destPath);
        if (status == REG_STATUS_OK)
            status = copyTree(source, sourcePath, dest, destPath);
    }
    regCloseWide(nullptr, machine, dest);
    regCloseWide(nullptr, machine, source);
    return status;
}

RegStatus regReplaceTreeWide(const WCHAR* sourceRoot, const WCHAR* sourcePath,
                             const WCHAR* destRoot, const WCHAR* destPath, const WCHAR* machine) {
    HKEY source = nullptr;
    HKEY dest = nullptr;
    RegStatus status = resolveBoth(sourceRoot, destRoot, machine, &source, &dest);
    if (status != REG_STATUS_OK) return status;
    const char* sourceName = regRootNameWide(sourceRoot);
    const char* destName = regRootNameWide(destRoot);
    if (sourceExists(source, sourcePath, &status)) {
        // Deleting a destination that is the source, holds it or lies inside it would delete
        // the source or part of it before it is copied: by the spelling, then by the keys' own
        // names, which see through every other name of a key.
        KeyRelation relation = KEY_RELATION_APART;
        if (spelledWithin(destName, destPath, sourceName, sourcePath) ||
            spelledWithin(sourceName, sourcePath, destName, destPath) ||
            regIsRootPathWide(destPath))
            status = REG_STATUS_INDETERMINATE;
        else
            status = regTreeRelationBelow(sourceName, source, sourcePath, destName, dest,
                                          destPath, machine != nullptr, &relation);
        if (status == REG_STATUS_OK && relation != KEY_RELATION_APART)
            status = REG_STATUS_INDETERMINATE;
        if (status == REG_STATUS_OK) {
            // A source that cannot be copied keeps the destination as it is; the destination's
            // own links need no look, as they go with it, each deleted itself.
            status = checkTree(source, sourcePath, nullptr, nullptr);
        }
        if (status == REG_STATUS_OK) {
            status = regDeleteTreeBelow(dest, destPath);
            // From here a failure (the source changed since the check) leaves the destination
            // partly copied; nothing is rolled back.
            if (status == REG_STATUS_OK || status == REG_STATUS_KEY_NOT_FOUND)
                status = copyTree(source, sourcePath, dest, destPath);
        }
    }
    regCloseWide(nullptr, machine, dest);
    regCloseWide(nullptr, machine, source);
    return status;
}

}  // namespace duz
