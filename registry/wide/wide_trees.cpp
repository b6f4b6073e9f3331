// Deleting, copying and replacing whole trees, one key at a time and without recursion, so
// that no depth of the registry's can exhaust the stack.
#include "wide_steps.h"

namespace {

constexpr WCHAR BACKSLASH = '\\';

// A path being built: zero-terminated UTF-16 in a block that grows.
struct Path {
    WideNames text;
};

bool setPath(Path* path, const WCHAR* units, size_t count) {
    path->text.length = 0;
    const WCHAR zero = 0;
    if (!regAppendWide(&path->text, units, count) || !regAppendWide(&path->text, &zero, 1))
        return false;
    --path->text.length;
    return true;
}

// Appends a backslash (unless the path is empty) and the name.
bool appendName(Path* path, const WCHAR* name, size_t count) {
    const WCHAR zero = 0;
    if (path->text.length > 0 && !regAppendWide(&path->text, &BACKSLASH, 1)) return false;
    if (!regAppendWide(&path->text, name, count) || !regAppendWide(&path->text, &zero, 1))
        return false;
    --path->text.length;
    return true;
}

// Cuts the path back to the given length.
void cutPath(Path* path, size_t length) {
    path->text.length = length;
    path->text.units[length] = 0;
}

size_t parentLength(const Path& path) {
    size_t length = path.text.length;
    while (length > 0 && path.text.units[length - 1] != BACKSLASH) --length;
    return length > 0 ? length - 1 : 0;
}

RegStatus deleteTree(HKEY root, const WCHAR* path) {
    Path at{};
    if (!setPath(&at, path, regTrimmedLength(path))) return REG_STATUS_INDETERMINATE;
    const size_t top = at.text.length;
    RegStatus status = REG_STATUS_OK;
    WCHAR child[REG_KEY_NAME_ROOM];
    // Goes down to a key without subkeys, deletes it, and goes on from its parent.
    for (;;) {
        HKEY key = nullptr;
        const LONG opened = os::RegOpenKeyExW(root, at.text.units, 0, KEY_READ, &key);
        if (opened != ERROR_SUCCESS) {
            status = regMapStatus(opened);
            break;
        }
        DWORD size = REG_KEY_NAME_ROOM;
        const LONG listed =
            os::RegEnumKeyExW(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr);
        os::RegCloseKey(key);
        if (listed == ERROR_SUCCESS) {
            if (!appendName(&at, child, size)) {
                status = REG_STATUS_INDETERMINATE;
                break;
            }
            continue;
        }
        if (listed != ERROR_NO_MORE_ITEMS) {
            status = regMapStatus(listed);
            break;
        }
        status = regMapDeletionStatus(os::RegDeleteKeyW(root, at.text.units));
        if (status != REG_STATUS_OK || at.text.length == top) break;
        cutPath(&at, parentLength(at));
    }
    regFreeWideNames(&at.text);
    return status;
}

// Copies the values of one key into another, which is created.
RegStatus copyValues(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot,
                     const WCHAR* destPath, WCHAR* name, DWORD room) {
    HKEY source = nullptr;
    LONG result = os::RegOpenKeyExW(sourceRoot, sourcePath, 0, KEY_READ, &source);
    if (result != ERROR_SUCCESS) return regMapStatus(result);
    HKEY dest = nullptr;
    result = regCreateWithSettingsWide(destRoot, destPath, &dest);
    if (result != ERROR_SUCCESS) {
        os::RegCloseKey(source);
        return regMapCreationStatus(result);
    }
    for (DWORD index = 0; result == ERROR_SUCCESS; ++index) {
        DWORD size = room;
        result = os::RegEnumValueW(source, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) break;
        BYTE* data = nullptr;
        DWORD byteCount = 0;
        DWORD type = REG_NONE;
        result = regQueryWholeValue(source, name, &data, &byteCount, &type);
        if (result != ERROR_SUCCESS) break;
        result = regSetValueDataWide(dest, name, type, data, byteCount);
        os::free(data);
    }
    os::RegCloseKey(dest);
    os::RegCloseKey(source);
    return result == ERROR_NO_MORE_ITEMS ? REG_STATUS_OK : regMapStatus(result);
}

// Lists the whole tree below the source as paths relative to it, the source itself first as
// the empty path: each key's subkeys are appended behind the list as the list is walked.
RegStatus listTree(HKEY root, const WCHAR* path, WideNames* keys) {
    const WCHAR zero = 0;
    if (!regAppendWide(keys, &zero, 1)) return REG_STATUS_INDETERMINATE;
    Path at{};
    Path relative{};
    RegStatus status = REG_STATUS_OK;
    WCHAR child[REG_KEY_NAME_ROOM];
    for (size_t next = 0; status == REG_STATUS_OK && next < keys->length;) {
        const size_t length = regWideLength(keys->units + next);
        if (!setPath(&relative, keys->units + next, length) ||
            !setPath(&at, path, regTrimmedLength(path)) ||
            (length > 0 && !appendName(&at, relative.text.units, length))) {
            status = REG_STATUS_INDETERMINATE;
            break;
        }
        next += length + 1;
        HKEY key = nullptr;
        LONG result = os::RegOpenKeyExW(root, at.text.units, 0, KEY_READ, &key);
        for (DWORD index = 0; result == ERROR_SUCCESS; ++index) {
            DWORD size = REG_KEY_NAME_ROOM;
            result = os::RegEnumKeyExW(key, index, child, &size, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS) break;
            const size_t kept = relative.text.length;
            if (!appendName(&relative, child, size) ||
                !regAppendWide(keys, relative.text.units, relative.text.length + 1))
                result = ERROR_NOT_ENOUGH_MEMORY;
            cutPath(&relative, kept);
        }
        if (key != nullptr) os::RegCloseKey(key);
        if (result != ERROR_NO_MORE_ITEMS) status = regMapStatus(result);
    }
    regFreeWideNames(&at.text);
    regFreeWideNames(&relative.text);
    return status;
}

RegStatus copyTree(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot,
                   const WCHAR* destPath) {
    WideNames keys{};
    RegStatus status = listTree(sourceRoot, sourcePath, &keys);
    auto* name = static_cast<WCHAR*>(os::malloc(REG_VALUE_NAME_ROOM * sizeof(WCHAR)));
    if (name == nullptr) status = REG_STATUS_INDETERMINATE;
    Path source{};
    Path dest{};
    for (size_t next = 0; status == REG_STATUS_OK && next < keys.length;) {
        const WCHAR* relative = keys.units + next;
        const size_t length = regWideLength(relative);
        next += length + 1;
        if (!setPath(&source, sourcePath, regTrimmedLength(sourcePath)) ||
            !setPath(&dest, destPath, regTrimmedLength(destPath)) ||
            (length > 0 && (!appendName(&source, relative, length) ||
                            !appendName(&dest, relative, length)))) {
            status = REG_STATUS_INDETERMINATE;
            break;
        }
        status = copyValues(sourceRoot, source.text.units, destRoot, dest.text.units, name, REG_VALUE_NAME_ROOM);
    }
    os::free(name);
    regFreeWideNames(&source.text);
    regFreeWideNames(&dest.text);
    regFreeWideNames(&keys);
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

RegStatus regDeleteTreeBelow(HKEY root, const WCHAR* path) { return deleteTree(root, path); }

RegStatus regDeleteTreeWide(const WCHAR* rootName, const WCHAR* path, const WCHAR* machine) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRootWide(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const RegStatus status =
        regIsRootPathWide(path) ? REG_STATUS_INDETERMINATE : deleteTree(root, path);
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
        if (within && !spelledWithin(sourceName, sourcePath, destName, destPath))
            status = REG_STATUS_INDETERMINATE;
        else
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
        if (spelledWithin(destName, destPath, sourceName, sourcePath) ||
            spelledWithin(sourceName, sourcePath, destName, destPath) ||
            regIsRootPathWide(destPath)) {
            status = REG_STATUS_INDETERMINATE;
        } else {
            status = deleteTree(dest, destPath);
            if (status == REG_STATUS_OK || status == REG_STATUS_KEY_NOT_FOUND)
                status = copyTree(source, sourcePath, dest, destPath);
        }
    }
    regCloseWide(nullptr, machine, dest);
    regCloseWide(nullptr, machine, source);
    return status;
}
