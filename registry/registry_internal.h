// Helpers that the library's routines share and that are not part of its interface, in the
// project's namespace, so that no name of theirs meets one of a program that links the library.
#pragma once

#include <cstdint>
#include <cstring>

#include "registry_lib.h"

#include "os.h"

namespace duz {

// RegSetValueExA, made safe for data that is exactly byteCount bytes long: for the string
// types the registry reads the byte behind the data and counts it when it is zero, so such
// data goes to the registry from a copy with a non-zero byte behind it, and the value stored
// is exactly the caller's bytes. ERROR_NOT_ENOUGH_MEMORY when the copy cannot be made.
LONG regWriteValue(HKEY key, const char* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount);
// RegSetValueExW made safe the same way: for the string types it counts a terminator that the
// count left out when the unit behind the data is zero, and for an odd count looks at the unit
// before it, so string data goes from a copy between non-zero units, with a non-zero byte
// filling an odd count's last unit.
LONG regWriteValue(HKEY key, const WCHAR* valueName, DWORD type, const BYTE* data,
                   DWORD byteCount);

// The steps that every routine of both forms starts and ends with; Char is char for names in
// bytes of the ANSI code page, through the ANSI functions, and WCHAR for names in UTF-16,
// through the wide ones.

// RegCreateKeyExA or RegCreateKeyExW with the key-creation settings: the class text, options
// 0, access 0x2001F and an inheritable, empty security descriptor. An existing key is opened
// as it is. Returns the Windows result.
template <typename Char>
LONG regCreateWithSettings(HKEY root, const Char* subKey, HKEY* key);

// The first steps of a routine that works on one existing key: resolves the root, connects
// for a machine name and opens the key with the access. 0 with *root and *key held, to be
// released by the closing rule; otherwise 60, 30, or the mapping of the open's result, with
// nothing held and *key null (also where the mapping turns the failure into 0).
template <typename Char>
RegStatus regResolveAndOpen(const Char* rootName, const Char* subKey, REGSAM access,
                            const Char* machine, HKEY* root, HKEY* key,
                            RegStatus (*mapping)(LONG) = regMapStatus);
// The same for a routine that writes: the key is created, or opened when it exists, with the
// key-creation settings.
template <typename Char>
RegStatus regResolveAndCreate(const Char* rootName, const Char* subKey, const Char* machine,
                              HKEY* root, HKEY* key, RegStatus (*mapping)(LONG) = regMapStatus);

// The root resolution of regResolveRoot for a UTF-16 root-key name, which may also be one of
// the short forms HKLM, HKCU, HKU and HKCR, or HKEY_CURRENT_CONFIG or HKCC (in any ASCII letter
// case), connecting through RegConnectRegistryW: 0, 60 or 30.
RegStatus regResolveRootWide(const WCHAR* rootName, HKEY* root, const WCHAR* machine);

// Eight bytes with their small ASCII letters made capitals and every other byte as it was.
// Each byte's low seven bits plus 0x1F reach bit 7 from 'a' on, plus 0x05 from '{' on, and no
// sum carries into the next byte; a byte with bit 7 set is no letter.
inline uint64_t regUpperAscii8(uint64_t bytes) {
    const uint64_t low = bytes & 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t small = (low + 0x1F1F1F1F1F1F1F1FULL) & ~(low + 0x0505050505050505ULL) & ~bytes &
                           0x8080808080808080ULL;
    return bytes - (small >> 2);
}

// Whether two names of the given lengths are the same with only the ASCII letters folded,
// whatever locale the process runs in, so names never match through a byte above 127.
// Compared eight bytes at a time, as root names and the names of a path are mostly longer.
inline bool regSameIgnoringAsciiCase(const char* a, size_t aLength, const char* b,
                                     size_t bLength) {
    if (aLength != bLength) return false;
    size_t i = 0;
    for (; i + 8 <= aLength; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (regUpperAscii8(x) != regUpperAscii8(y)) return false;
    }
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (; i < aLength; ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// The full name of the root that a UTF-16 root-key name of regResolveRootWide names
// ("HKEY_LOCAL_MACHINE" for "hklm"), or null when it names none.
const char* regRootNameWide(const WCHAR* rootName);

// The usual mapping, but a missing key or path (2 or 3) is an answer, 0, not a failure: for the
// routines that tell whether a key exists.
RegStatus regMapAbsenceAsAnswer(LONG windowsResult);
// The deletion mapping: the usual one, but 1314 gives 29.
RegStatus regMapDeletionStatus(LONG windowsResult);
// The creation mapping: the usual one, but 2 and 1314 give 29.
RegStatus regMapCreationStatus(LONG windowsResult);

// The closing rule: closes the key when set, then the connected root when a machine was named
// and the root is set. Nothing it closes is looked at again.
template <typename Char>
void regClose(HKEY key, const Char* machine, HKEY root);
// The closing rule followed by a mapping of the routine's choice of the Windows result.
// regCloseAndMap is this with the usual mapping.
RegStatus regCloseAndMapBy(HKEY key, LONG windowsResult, const char* machine, HKEY root,
                           RegStatus (*mapping)(LONG));

// The longest subkey or value name a routine reads: RegEnumKeyA and RegEnumValueA are offered
// this many bytes, into a buffer one byte longer so that what they leave there is terminated.
constexpr DWORD REG_NAME_CAPACITY = 1024;

// The ValueKind that data of a registry type reads as. Only the string kind gets a zero byte
// behind its data when it is read.
ValueKind regKindOfType(DWORD type);

// Clears the value buffer (REG_VALUE_BUFFER_SIZE bytes) and queries the value into it,
// offering REG_VALUE_CAPACITY bytes. On 0, *type and *size describe the data, and data of the
// string kind has a zero byte behind it. Returns the query's Windows result, with 5 in place
// of 234 (a value larger than the capacity).
LONG regQueryIntoBuffer(HKEY key, const char* valueName, char* buffer, DWORD* type, DWORD* size);

// Whether the name is one of the four root-key names; the first check of every routine.
bool regKnownRoot(const char* rootName);

// The registry's full name of the key that a root stands for, as NtQueryKey tells a key's
// (\REGISTRY\MACHINE, or the current user's key for HKEY_CURRENT_USER), known without looking
// at the root's subkeys: 0 with *name a block from os::malloc, to be freed with os::free, and
// *units the name's length; 60 for an unknown name, 29 when it cannot be had; nothing held.
RegStatus regRootFullName(const char* rootName, KEY_NAME_INFORMATION** name, size_t* units);

// --- Key-tree helpers ---

// A block from os::malloc that carries one value at a time from its read to its write, kept
// for every value of a copy; empty at first, freed with regFreeValueBuffer.
struct ValueBuffer {
    BYTE* data = nullptr;
    DWORD capacity = 0;
};
void regFreeValueBuffer(ValueBuffer* buffer);

// Reads a value's registry type and all its bytes from an open key, whatever their size, into
// the buffer: made REG_VALUE_BUFFER_SIZE bytes at its first use, and made anew at the size
// the query told when a value is larger (or grew in between), which then serves the values
// after it too. On 0 the buffer holds the bytes and *byteCount and *type are set; otherwise the
// outputs are not written. Returns the query's Windows result, ERROR_NOT_ENOUGH_MEMORY when
// the block cannot be allocated (the buffer is then empty).
template <typename Char>
LONG regReadValueData(HKEY key, const Char* valueName, ValueBuffer* buffer, DWORD* byteCount,
                      DWORD* type);

// A walk down a key's subtree, one open key a level: the key named is opened as every routine
// opens it, each key below it relative to the key above and with REG_OPTION_OPEN_LINK, so a
// registry link below the key named is a key of its own, holding a SymbolicLinkValue and no
// subkeys, and never leads to its target. The levels live in a block from os::malloc that
// grows as the walk goes down, to TREE_DEPTH_LIMIT levels (the deepest the Windows registry
// holds), so deep trees need neither recursion nor long paths (Wine's ANSI functions refuse
// paths beyond 260 characters). One walk for both forms of the routines: names in bytes
// through the ANSI functions, or in UTF-16 through the wide ones.
constexpr size_t TREE_DEPTH_LIMIT = 512;
// The longest subkey name that the walk reads: RegEnumKeyA is offered 1024 bytes, and
// RegEnumKeyExW room for the 255 units of the longest name that the registry stores.
template <typename Char>
constexpr DWORD TREE_NAME_CAPACITY = sizeof(Char) == 1 ? 1024 : 255;

template <typename Char>
struct TreeLevelOf {
    HKEY key;
    HKEY paired;  // a key the routine holds with this one, or null
    DWORD next;   // the next subkey index to visit
    Char name[TREE_NAME_CAPACITY<Char> + 1];  // the key's name below its parent; "" for the top
};

template <typename Char>
struct TreeWalkOf {
    HKEY root = nullptr;  // for regWalkStart: resolved, or connected when a machine is named
    HKEY destRoot = nullptr;  // for regWalkStart with a destination: held as root is
    const char* machine = nullptr;
    TreeLevelOf<Char>* levels = nullptr;
    size_t depth = 0;  // levels open; levels[depth - 1] is the current key
    size_t capacity = 0;
};
using TreeWalk = TreeWalkOf<char>;
using TreeLevel = TreeLevelOf<char>;
using WideTreeWalk = TreeWalkOf<WCHAR>;

// The registry functions of each form that the walk and the tree routines call by name.
inline LONG regOpenNamed(HKEY parent, const char* name, DWORD options, REGSAM access,
                         HKEY* key) {
    return os::RegOpenKeyExA(parent, name, options, access, key);
}
inline LONG regOpenNamed(HKEY parent, const WCHAR* name, DWORD options, REGSAM access,
                         HKEY* key) {
    return os::RegOpenKeyExW(parent, name, options, access, key);
}
// Reads the key's value name at the index into name, of *length characters; on return *length
// is the name's length.
inline LONG regEnumValueNamed(HKEY key, DWORD index, char* name, DWORD* length) {
    return os::RegEnumValueA(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}
inline LONG regEnumValueNamed(HKEY key, DWORD index, WCHAR* name, DWORD* length) {
    return os::RegEnumValueW(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}
// Reads the key's subkey name at the index into name, of TREE_NAME_CAPACITY + 1 characters.
inline LONG regEnumNamed(HKEY key, DWORD index, char* name) {
    return os::RegEnumKeyA(key, index, name, TREE_NAME_CAPACITY<char>);
}
inline LONG regEnumNamed(HKEY key, DWORD index, WCHAR* name) {
    DWORD size = TREE_NAME_CAPACITY<WCHAR> + 1;
    return os::RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

// Resolves the root, connects for a machine name and opens root\subKey with the access: 0
// with the walk at that key; otherwise 60, 30 or the usual mapping of the open, with nothing
// held.
// With destRootName, the destination's root of a tree routine is then resolved through the same
// connection into walk->destRoot (60 or 30 with nothing held).
RegStatus regWalkStart(TreeWalk* walk, const char* rootName, const char* subKey, REGSAM access,
                       const char* machine, const char* destRootName = nullptr);
// Opens parent\path with the access as the top of a walk in UTF-16, for a root that the caller
// holds: the Windows result of the open, the walk then at that key or empty.
LONG regWalkOpen(WideTreeWalk* walk, HKEY parent, const WCHAR* path, REGSAM access);
// Opens the current key's subkey of that name and makes it the current key. Returns the
// Windows result of the open; ERROR_NOT_ENOUGH_MEMORY when the level cannot be held and
// ERROR_BAD_PATHNAME below TREE_DEPTH_LIMIT levels, the walk then as it was.
template <typename Char>
LONG regWalkDown(TreeWalkOf<Char>* walk, const Char* name, REGSAM access);
// Closes the current key (and the key paired with it); the one above it becomes current.
template <typename Char>
void regWalkUp(TreeWalkOf<Char>* walk);
// Visits the current key and every key below it, depth first in enumeration order, each before
// its subkeys (opened with KEY_READ): visit(walk, context) with the walk at that key. The
// first status other than 0 ends the visits and is the result: visit's own, or the usual
// mapping of an enumeration or open that failed (29 below TREE_DEPTH_LIMIT levels or when
// memory runs out). The walk is left where it ended, for regWalkEnd.
template <typename Char>
RegStatus regWalkVisit(TreeWalkOf<Char>* walk,
                       RegStatus (*visit)(TreeWalkOf<Char>* walk, void* context), void* context);
// Closes every level and the connections that regWalkStart made, and frees the block.
template <typename Char>
void regWalkEnd(TreeWalkOf<Char>* walk);
template <typename Char>
HKEY regWalkKey(const TreeWalkOf<Char>& walk) {
    return walk.levels[walk.depth - 1].key;
}
template <typename Char>
HKEY regWalkParent(const TreeWalkOf<Char>& walk) {
    return walk.levels[walk.depth - 2].key;
}
template <typename Char>
const Char* regWalkName(const TreeWalkOf<Char>& walk) {
    return walk.levels[walk.depth - 1].name;
}
// Deletes the key at the UTF-16 path below the open key with its whole subtree as regDeleteTree
// does, deepest keys first and a registry link below the top by its own handle, never its
// target: the usual mapping of an open or listing that fails at the top, otherwise the
// deletion mapping of the top's deletion.
RegStatus regDeleteTreeBelow(HKEY root, const WCHAR* path);
// Whether a key opened with REG_OPTION_OPEN_LINK is a registry link: it holds a REG_LINK value
// "SymbolicLinkValue".
bool regIsLink(HKEY key);

// Whether a copy of the tree at root\path would succeed as far as can be known before
// writing: 0 when every key of it can be opened and listed, every value name is shorter than
// 1024 characters, no key lies more than 511 levels below the top and none below the top is a
// registry link, nor is the key at its place in the destination (destRoot\destPath, when
// destRoot is not null), through which the copy would write; otherwise the status the copy
// would end with (22 for a missing key, 29 for a name too long, a tree too deep or a link).
// Nothing is written and nothing held.
RegStatus regCheckTreeCopyable(const char* rootName, const char* path, const char* destRoot,
                               const char* destPath, const char* machine);
// The same for a UTF-16 tree below a root that the caller holds, with the destination's root
// held too (or null), and value names read into name, of room characters.
RegStatus regCheckTreeCopyableBelow(HKEY root, const WCHAR* path, HKEY destRoot,
                                    const WCHAR* destPath, WCHAR* name, DWORD room);

// The copy of regCopyTree, without its checks: creates the destination key, copies the
// values into it and the subtree below it. The first value or key that cannot be read,
// created or written ends the copy with its status.
RegStatus regCopyCheckedTree(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                             const char* destPath, const char* machine);
// The same for a UTF-16 tree below a root that the caller holds, into the destination below
// its root, also held, with value names read into name, of room characters.
RegStatus regCopyCheckedTreeBelow(HKEY root, const WCHAR* path, HKEY destRoot,
                                  const WCHAR* destPath, WCHAR* name, DWORD room);

// How two keys, each named by root name and path, lie to each other. Paths compare without
// regard to ASCII letter case, with runs of backslashes as one and those at either end
// ignored; HKEY_CLASSES_ROOT is the view of HKEY_LOCAL_MACHINE\Software\Classes. An unknown
// root name lies apart from everything.
enum KeyRelation {
    KEY_RELATION_APART,
    KEY_RELATION_SAME,
    KEY_RELATION_FIRST_INSIDE,   // the first lies strictly below the second
    KEY_RELATION_SECOND_INSIDE,  // the second lies strictly below the first
};
KeyRelation regKeyRelation(const char* firstRoot, const char* firstPath, const char* secondRoot,
                           const char* secondPath);

// How the destination of a tree routine lies to its source by what the keys are, not by how
// they are named: compares the registry's own full names (os::NtQueryKey) of the source and
// of the destination, or, when the destination does not exist, of its nearest existing
// ancestor (the destination then lies inside the source when that ancestor is the source or
// lies inside it, and is apart otherwise). Names that differ in ASCII letter case alone are
// one key's. Every key is reached through the routine's connection and closed again; nothing
// is written.
// 0 with *relation set, KEY_RELATION_FIRST_INSIDE for a destination below the source;
// otherwise, with nothing held: 60 or 30 from resolving a root, the usual mapping of an open
// that fails (22 for a missing source), 29 when a name cannot be learnt (a failed query or
// allocation).
RegStatus regTreeRelation(const char* sourceRoot, const char* sourcePath, const char* destRoot,
                          const char* destPath, const char* machine, KeyRelation* relation);
// The same for paths in UTF-16 below roots that the caller holds (resolved, or connected when
// remote), each named by its root-key name; a remote registry tells no names, and the keys
// then lie apart.
RegStatus regTreeRelationBelow(const char* sourceRootName, HKEY sourceRoot,
                               const WCHAR* sourcePath, const char* destRootName, HKEY destRoot,
                               const WCHAR* destPath, bool remote, KeyRelation* relation);

}  // namespace duz
