// Key paths for the tree routines: whether one key lies inside another, by their spelling.
#include "registry_internal.h"

namespace duz {

namespace {

// A key read one name at a time: first the names its root stands for, then those of its path.
struct KeyNames {
    const char* parts[2];
    int part;
};

// The names HKEY_CLASSES_ROOT stands for below HKEY_LOCAL_MACHINE.
constexpr const char CLASSES_PATH[] = "Software\\Classes";

// Starts reading the key; false for an unknown root name. The root is compared by its
// predefined handle, which resolving without a machine gives without connecting anywhere.
bool startKeyNames(const char* rootName, const char* path, HKEY* root, KeyNames* names) {
    if (regResolveRoot(rootName, root, nullptr) != REG_STATUS_OK) return false;
    const bool classes = *root == HKEY_CLASSES_ROOT;
    if (classes) *root = HKEY_LOCAL_MACHINE;
    *names = KeyNames{{classes ? CLASSES_PATH : "", path}, 0};
    return true;
}

// The next name: its start and length; false when none is left. Backslashes only separate.
bool nextName(KeyNames* names, const char** name, size_t* length) {
    for (; names->part < 2; ++names->part) {
        const char*& at = names->parts[names->part];
        while (*at == '\\') ++at;
        if (*at == '\0') continue;
        *name = at;
        while (*at != '\0' && *at != '\\') ++at;
        *length = static_cast<size_t>(at - *name);
        return true;
    }
    return false;
}

}  // namespace

KeyRelation regKeyRelation(const char* firstRoot, const char* firstPath, const char* secondRoot,
                           const char* secondPath) {
    HKEY first = nullptr;
    HKEY second = nullptr;
    KeyNames a{};
    KeyNames b{};
    if (!startKeyNames(firstRoot, firstPath, &first, &a) ||
        !startKeyNames(secondRoot, secondPath, &second, &b) || first != second)
        return KEY_RELATION_APART;
    for (;;) {
        const char* aName = nullptr;
        const char* bName = nullptr;
        size_t aLength = 0;
        size_t bLength = 0;
        const bool aMore = nextName(&a, &aName, &aLength);
        const bool bMore = nextName(&b, &bName, &bLength);
        if (!aMore && !bMore) return KEY_RELATION_SAME;
        if (!aMore) return KEY_RELATION_SECOND_INSIDE;
        if (!bMore) return KEY_RELATION_FIRST_INSIDE;
        if (!regSameIgnoringAsciiCase(aName, aLength, bName, bLength)) return KEY_RELATION_APART;
    }
}

}  // namespace duz
