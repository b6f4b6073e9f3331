// Root-key resolution and the remote connection that every routine of the library starts with,
// for names in bytes and in UTF-16.
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "registry_internal.h"

namespace duz {

namespace {

struct RootKey {
    std::string_view name;
    std::string_view shortName;
    HKEY handle;
    // The registry's full name of the key the root stands for, in one letter case of it;
    // null for HKEY_CURRENT_USER, whose key is the current user's.
    const char* fullName;
};

// A table of the function's own: the predefined handles are no constants, and a static one
// would take a guard, which needs thread-local storage. The four roots that the library's
// routines take come first; the short forms and the fifth root are the wide routines' alone.
bool findRoot(const char* rootName, size_t length, bool everyName, RootKey* found) {
    const RootKey roots[] = {
        {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE, "\\REGISTRY\\MACHINE"},
        {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER, nullptr},
        {"HKEY_USERS", "HKU", HKEY_USERS, "\\REGISTRY\\USER"},
        {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT, "\\REGISTRY\\MACHINE\\SOFTWARE\\CLASSES"},
        {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG,
         "\\REGISTRY\\MACHINE\\SYSTEM\\CURRENTCONTROLSET\\HARDWARE PROFILES\\CURRENT"},
    };
    const size_t count = everyName ? std::size(roots) : 4;
    for (size_t i = 0; i < count; ++i) {
        const RootKey& candidate = roots[i];
        if (regSameIgnoringAsciiCase(rootName, length, candidate.name.data(),
                                     candidate.name.size()) ||
            (everyName && regSameIgnoringAsciiCase(rootName, length, candidate.shortName.data(),
                                                   candidate.shortName.size()))) {
            *found = candidate;
            return true;
        }
    }
    return false;
}

// The predefined key that a root-key name of the given length names, and its full name: the
// four names that the library's routines take (in any ASCII letter case), and with everyName
// also their short forms HKLM, HKCU, HKU and HKCR and HKEY_CURRENT_CONFIG or HKCC. Null, with
// *handle not written, for any other name.
const char* rootKey(const char* rootName, size_t length, bool everyName, HKEY* handle) {
    RootKey root{};
    if (!findRoot(rootName, length, everyName, &root)) return nullptr;
    *handle = root.handle;
    return root.name.data();
}

// The four names that the library's routines take.
bool findRoot(const char* rootName, RootKey* found) {
    return findRoot(rootName, std::strlen(rootName), false, found);
}

// A block laid out as NtQueryKey gives a name, for that many units; null when it cannot be
// allocated.
KEY_NAME_INFORMATION* nameBlock(size_t units) {
    const size_t size = offsetof(KEY_NAME_INFORMATION, Name) + units * sizeof(WCHAR);
    auto* block = static_cast<KEY_NAME_INFORMATION*>(os::malloc(size));
    if (block != nullptr) block->NameLength = static_cast<ULONG>(units * sizeof(WCHAR));
    return block;
}

LONG connectNamed(const char* machine, HKEY predefined, HKEY* connected) {
    return os::RegConnectRegistryA(machine, predefined, connected);
}
LONG connectNamed(const WCHAR* machine, HKEY predefined, HKEY* connected) {
    return os::RegConnectRegistryW(machine, predefined, connected);
}

// The predefined root, or for a machine name that root of the machine's registry: 0 with
// *root set, or 30 with *root the predefined one and nothing held.
template <typename Char>
RegStatus connectRoot(HKEY predefined, const Char* machine, HKEY* root) {
    *root = predefined;
    if (machine == nullptr) return REG_STATUS_OK;
    // No computer has such a name, and Wine's RegConnectRegistryA crashes on it or, from
    // 65536 bytes, connects to the local registry.
    if (std::char_traits<Char>::length(machine) >= os::TEXT_LIMIT)
        return REG_STATUS_NODE_UNREACHABLE;
    HKEY connected = nullptr;
    if (connectNamed(machine, predefined, &connected) != ERROR_SUCCESS)
        return REG_STATUS_NODE_UNREACHABLE;
    *root = connected;
    return REG_STATUS_OK;
}

// The longest root-key name, HKEY_CURRENT_CONFIG, with room to tell a longer one.
constexpr size_t ROOT_NAME_ROOM = 24;

// The UTF-16 root-key name as ASCII bytes, which every root's name is; 0 for any other text.
size_t asciiRootName(const WCHAR* rootName, char (&ascii)[ROOT_NAME_ROOM]) {
    size_t length = 0;
    for (; rootName[length] != 0; ++length) {
        if (length == ROOT_NAME_ROOM || rootName[length] >= 0x80) return 0;
        ascii[length] = static_cast<char>(rootName[length]);
    }
    return length;
}

}  // namespace

bool regKnownRoot(const char* rootName) {
    RootKey root{};
    return findRoot(rootName, &root);
}

RegStatus regRootFullName(const char* rootName, KEY_NAME_INFORMATION** name, size_t* units) {
    RootKey root{};
    if (!findRoot(rootName, &root)) return REG_STATUS_INVALID_KEY;
    if (root.fullName != nullptr) {
        *units = std::strlen(root.fullName);
        *name = nameBlock(*units);
        if (*name == nullptr) return REG_STATUS_INDETERMINATE;
        for (size_t i = 0; i < *units; ++i)
            (*name)->Name[i] = static_cast<WCHAR>(root.fullName[i]);
        return REG_STATUS_OK;
    }
    UNICODE_STRING user{};
    if (os::RtlFormatCurrentUserKeyPath(&user) != STATUS_SUCCESS) return REG_STATUS_INDETERMINATE;
    *units = user.Length / sizeof(WCHAR);
    *name = nameBlock(*units);
    if (*name != nullptr) std::memcpy((*name)->Name, user.Buffer, *units * sizeof(WCHAR));
    os::RtlFreeUnicodeString(&user);
    return *name == nullptr ? REG_STATUS_INDETERMINATE : REG_STATUS_OK;
}

const char* regRootNameWide(const WCHAR* rootName) {
    char ascii[ROOT_NAME_ROOM];
    const size_t length = asciiRootName(rootName, ascii);
    HKEY handle = nullptr;
    return length > 0 ? rootKey(ascii, length, true, &handle) : nullptr;
}

RegStatus regResolveRootWide(const WCHAR* rootName, HKEY* root, const WCHAR* machine) {
    char ascii[ROOT_NAME_ROOM];
    const size_t length = asciiRootName(rootName, ascii);
    HKEY predefined = nullptr;
    if (length == 0 || rootKey(ascii, length, true, &predefined) == nullptr)
        return REG_STATUS_INVALID_KEY;
    return connectRoot(predefined, machine, root);
}

}  // namespace duz

using namespace duz;

RegStatus regResolveRoot(const char* rootName, HKEY* root, const char* machine) {
    RootKey candidate{};
    if (!findRoot(rootName, &candidate)) return REG_STATUS_INVALID_KEY;
    return connectRoot(candidate.handle, machine, root);
}
