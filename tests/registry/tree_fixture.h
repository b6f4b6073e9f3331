// Building and reading key trees for the tests of the tree routines and the name lists, beside
// the registry test helper (raw_registry.h). Every call goes through the os layer directly,
// under TestKey's root, so the tests never rely on the routines they check.
#pragma once

#include <string>
#include <vector>

#include "nothing_held.h"
#include "os.h"
#include "raw_registry.h"

namespace tree_fixture {

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    bool operator==(const Value&) const = default;
};

struct Key {
    std::string path;  // relative to the tree's top key, "" for the top key itself
    std::vector<Value> values;
    bool operator==(const Key&) const = default;
};

// Creates top\names[0]\names[1]\..., each key relative to the one above it, so that no call is
// handed more than one name; removes them again the same way, deepest first, as far as they
// exist. This reaches paths longer than a registry may accept in one call.
void createLevels(const std::string& top, const std::vector<std::string>& names);
void removeLevels(const std::string& top, const std::vector<std::string>& names);
// Whether top\names[0]\names[1]\... exists, opened one name at a time as createLevels makes it.
bool levelsExist(const std::string& top, const std::vector<std::string>& names);
// Six names of 200 characters: a path through them is longer than 1023 characters.
std::vector<std::string> longLevels();
std::string joinPath(const std::string& top, const std::vector<std::string>& names);

// Makes path a registry link to target (both below TestKey's root), as Windows links its own
// keys: a key created with REG_OPTION_CREATE_LINK holding the target's full name (as NtQueryKey
// tells it) in a REG_LINK value "SymbolicLinkValue", in UTF-16 without a terminator. Only Wine
// makes links; the stand-in makes a plain key with that value.
void makeLink(const std::string& path, const std::string& target);
// Whether path is such a link: opened as itself, it holds the REG_LINK value; and its target's
// full name (empty when it is no link).
bool isLink(const std::string& path);
std::u16string linkTarget(const std::string& path);
// The registry's full name of the key at path below TestKey's root.
std::u16string fullName(const std::string& path);

// The names at each enumeration index, as the registry gives them.
std::vector<std::string> subKeyNames(const std::string& path);
std::vector<std::string> valueNames(const std::string& path);

// Every key of the tree, top first, each with every value, both sorted by name; a registry link
// as a key with its SymbolicLinkValue alone, never followed.
std::vector<Key> readTree(const std::string& path);
// The tree as text: each value's type and size, and its bytes in hex when they are few, so a
// failed comparison shows where two trees differ.
std::string describe(const std::vector<Key>& tree);

}  // namespace tree_fixture
