// Building and reading key trees for the tests of the tree routines and the name lists, beside
// the registry test helper (raw_registry.h). Every call goes through the os layer directly,
// under TestKey's root, so the tests never rely on the routines they check.
#pragma once

#include <string>
#include <vector>

#include "nothing_held.h"
#include "os.h"
#include "raw_registry.h"
#include "registry_links.h"

namespace tree_fixture {

// Whether the tests run under Wine (the Windows build) rather than over the Linux stand-in,
// which has no registry links.
#ifdef _WIN32
constexpr bool onWine = true;
#else
constexpr bool onWine = false;
#endif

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

// The value names at each enumeration index, as the registry gives them (subkeyNames in
// raw_registry.h gives the subkeys').
std::vector<std::string> valueNames(const std::string& path);

// Every key of the tree, top first, each with every value, both sorted by name; a registry link
// as a key with its SymbolicLinkValue alone, never followed.
std::vector<Key> readTree(const std::string& path);
// The tree as text: each value's type and size, and its bytes in hex when they are few, so a
// failed comparison shows where two trees differ.
std::string describe(const std::vector<Key>& tree);

}  // namespace tree_fixture
