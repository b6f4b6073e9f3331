// Whether the source and destination of a tree routine overlap, decided by what the keys are:
// the registry's own full name of each. One key has many names (HKEY_CURRENT_USER and
// HKEY_USERS\<the user's SID>, letters beyond ASCII in another case, registry links, the
// merged classes view), but one full name, built from the names the keys were stored under.
#include <cstddef>

#include "registry_internal.h"

namespace duz {

namespace {

// What the name steps give for a handle that the registry tells no name of. Windows tells none
// for the handles of a remote machine's registry; there the spelling check alone decides.
constexpr RegStatus NAME_NOT_TOLD = -1;

// A key's full name, such as \REGISTRY\USER\S-1-5-21-0-0-0-1000\Software, in a block from
// os::malloc; the name is in UTF-16 without a terminator.
struct FullName {
    KEY_NAME_INFORMATION* block = nullptr;
    size_t units = 0;
};

void release(FullName* name) {
    os::free(name->block);
    *name = FullName{};
}

// The full name of an open key: 0; NAME_NOT_TOLD when the registry refuses the handle; 29
// when it does not tell the name otherwise or the block cannot be allocated; nothing held.
RegStatus queryFullName(HKEY key, FullName* name) {
    const ULONG fixed = offsetof(KEY_NAME_INFORMATION, Name);
    ULONG needed = 0;
    NTSTATUS status = os::NtQueryKey(key, KeyNameInformation, nullptr, 0, &needed);
    ULONG size = 0;
    // Asked again only while the registry asks for more room, which it does when the key was
    // renamed in between.
    while ((status == STATUS_BUFFER_TOO_SMALL || status == STATUS_BUFFER_OVERFLOW) &&
           needed > size && needed >= fixed) {
        size = needed;
        auto* block = static_cast<KEY_NAME_INFORMATION*>(os::malloc(size));
        if (block == nullptr) return REG_STATUS_INDETERMINATE;
        status = os::NtQueryKey(key, KeyNameInformation, block, size, &needed);
        if (status == STATUS_SUCCESS && block->NameLength <= size - fixed) {
            name->block = block;
            name->units = block->NameLength / sizeof(WCHAR);
            return REG_STATUS_OK;
        }
        os::free(block);
    }
    return status == static_cast<NTSTATUS>(STATUS_INVALID_HANDLE) ? NAME_NOT_TOLD
                                                                  : REG_STATUS_INDETERMINATE;
}

bool isMissing(LONG windowsResult) {
    return windowsResult == ERROR_FILE_NOT_FOUND || windowsResult == ERROR_PATH_NOT_FOUND;
}

// Opens root\path and learns its full name. The Windows result of a failed open goes to
// *openResult with 0 from the routine, so that the caller can tell a missing key; any other
// failure is the routine's result.
LONG openForName(HKEY root, const char* path, HKEY* key) {
    return os::RegOpenKeyExA(root, path, 0, KEY_READ, key);
}
LONG openForName(HKEY root, const WCHAR* path, HKEY* key) {
    return os::RegOpenKeyExW(root, path, 0, KEY_READ, key);
}

template <typename Char>
RegStatus nameOfPath(HKEY root, const Char* path, FullName* name, LONG* openResult) {
    HKEY key = nullptr;
    *openResult = openForName(root, path, &key);
    if (*openResult != ERROR_SUCCESS) return REG_STATUS_OK;
    const RegStatus status = queryFullName(key, name);
    os::RegCloseKey(key);
    return status;
}

// A root's full name. Opening a root by an empty path gives back its predefined handle, which
// only the registry's client side knows, so the name comes from the library's own table.
RegStatus nameOfRoot(const char* rootName, FullName* name) {
    return regRootFullName(rootName, &name->block, &name->units);
}

template <typename Char>
bool isRootPath(const Char* path) {
    return path == nullptr || *path == 0;
}

// The length of the path without its last name (and the backslashes before and after it).
template <typename Char>
size_t parentLength(const Char* path, size_t length) {
    while (length > 0 && path[length - 1] == '\\') --length;
    while (length > 0 && path[length - 1] != '\\') --length;
    while (length > 0 && path[length - 1] == '\\') --length;
    return length;
}

// The full name of root\path, or, when that key does not exist, of the nearest ancestor on
// the path that does; *exists tells which. 29 when the path cannot be copied to shorten it.
template <typename Char>
RegStatus nameOfNearest(const char* rootName, HKEY root, const Char* path, FullName* name,
                        bool* exists) {
    *exists = true;
    if (isRootPath(path)) return nameOfRoot(rootName, name);
    LONG opened = ERROR_SUCCESS;
    RegStatus status = nameOfPath(root, path, name, &opened);
    if (status != REG_STATUS_OK || opened == ERROR_SUCCESS) return status;
    if (!isMissing(opened)) return regMapStatus(opened);
    *exists = false;
    size_t length = 0;
    while (path[length] != 0) ++length;
    auto* ancestor = static_cast<Char*>(os::malloc((length + 1) * sizeof(Char)));
    if (ancestor == nullptr) return REG_STATUS_INDETERMINATE;
    for (size_t i = 0; i <= length; ++i) ancestor[i] = path[i];
    for (;;) {
        length = parentLength(ancestor, length);
        ancestor[length] = 0;
        if (length == 0) {
            status = nameOfRoot(rootName, name);
            break;
        }
        status = nameOfPath(root, ancestor, name, &opened);
        if (status != REG_STATUS_OK || opened == ERROR_SUCCESS) break;
        if (!isMissing(opened)) {
            status = regMapStatus(opened);
            break;
        }
    }
    os::free(ancestor);
    return status;
}

// The registry tells each name as it was stored, the library's table in a letter case of its
// own: names that differ in ASCII letter case alone are one key's.
bool sameUnit(WCHAR a, WCHAR b) {
    const auto upper = [](WCHAR c) {
        return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c;
    };
    return upper(a) == upper(b);
}

bool sameStart(const FullName& a, const FullName& b, size_t units) {
    for (size_t i = 0; i < units; ++i)
        if (!sameUnit(a.block->Name[i], b.block->Name[i])) return false;
    return true;
}

// Whether the first name is the second followed by a backslash and more.
bool startsBelow(const FullName& inner, const FullName& outer) {
    return inner.units > outer.units && inner.block->Name[outer.units] == u'\\' &&
           sameStart(inner, outer, outer.units);
}

bool same(const FullName& a, const FullName& b) {
    return a.units == b.units && sameStart(a, b, a.units);
}

// The source's full name through its own connection, closed again.
// The source's full name below the root: 0, or with *opened the Windows result of its open.
template <typename Char>
RegStatus nameOfSourceBelow(const char* rootName, HKEY root, const Char* path, FullName* name,
                            LONG* opened) {
    *opened = ERROR_SUCCESS;
    if (isRootPath(path)) return nameOfRoot(rootName, name);
    return nameOfPath(root, path, name, opened);
}

RegStatus nameOfSource(const char* rootName, const char* path, const char* machine,
                       FullName* name) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    LONG opened = ERROR_SUCCESS;
    const RegStatus status = nameOfSourceBelow(rootName, root, path, name, &opened);
    const RegStatus closed = regCloseAndMap(nullptr, opened, machine, root);
    return status != REG_STATUS_OK ? status : closed;
}

RegStatus nameOfDestination(const char* rootName, const char* path, const char* machine,
                            FullName* name, bool* exists) {
    HKEY root = nullptr;
    const RegStatus resolved = regResolveRoot(rootName, &root, machine);
    if (resolved != REG_STATUS_OK) return resolved;
    const RegStatus status = nameOfNearest(rootName, root, path, name, exists);
    regCloseAndMap(nullptr, ERROR_SUCCESS, machine, root);
    return status;
}

// The relation from the two names, as regTreeRelation tells it, and both names released.
RegStatus relationOf(RegStatus status, FullName* source, FullName* dest, bool exists,
                     bool remote, KeyRelation* relation) {
    if (status == NAME_NOT_TOLD) {
        *relation = KEY_RELATION_APART;
        status = remote ? REG_STATUS_OK : REG_STATUS_INDETERMINATE;
    } else if (status == REG_STATUS_OK) {
        // A destination that does not exist lies inside the source exactly when its nearest
        // existing ancestor is the source or lies inside it; it can hold no existing key.
        if (same(*dest, *source))
            *relation = exists ? KEY_RELATION_SAME : KEY_RELATION_FIRST_INSIDE;
        else if (startsBelow(*dest, *source))
            *relation = KEY_RELATION_FIRST_INSIDE;
        else if (exists && startsBelow(*source, *dest))
            *relation = KEY_RELATION_SECOND_INSIDE;
        else
            *relation = KEY_RELATION_APART;
    }
    release(source);
    release(dest);
    return status;
}

}  // namespace

RegStatus regTreeRelationBelow(const char* sourceRootName, HKEY sourceRoot,
                               const WCHAR* sourcePath, const char* destRootName, HKEY destRoot,
                               const WCHAR* destPath, bool remote, KeyRelation* relation) {
    FullName source;
    LONG opened = ERROR_SUCCESS;
    RegStatus status = nameOfSourceBelow(sourceRootName, sourceRoot, sourcePath, &source, &opened);
    if (status == REG_STATUS_OK && opened != ERROR_SUCCESS) status = regMapStatus(opened);
    FullName dest;
    bool exists = false;
    if (status == REG_STATUS_OK)
        status = nameOfNearest(destRootName, destRoot, destPath, &dest, &exists);
    return relationOf(status, &source, &dest, exists, remote, relation);
}

RegStatus regTreeRelation(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                          const char* destPath, const char* machine, KeyRelation* relation) {
    FullName source;
    RegStatus status = nameOfSource(sourceRoot, sourcePath, machine, &source);
    FullName dest;
    bool exists = false;
    if (status == REG_STATUS_OK)
        status = nameOfDestination(destRoot, destPath, machine, &dest, &exists);
    return relationOf(status, &source, &dest, exists, machine != nullptr, relation);
}

}  // namespace duz
