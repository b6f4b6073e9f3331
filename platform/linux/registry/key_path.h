// Subkey paths: names separated by backslashes. Empty names (doubled or trailing
// backslashes) are skipped, and an empty path names the key itself.
#pragma once

#include <vector>

#include "key_store.h"

namespace duz::stand_in {

// The longest key name, in characters, that Wine accepts.
constexpr size_t MAX_KEY_NAME_LENGTH = 256;

// What the ANSI registry functions check before anything else: Wine converts a path into a
// buffer of 260 characters and its terminator, so a longer path gives 234 (ERROR_MORE_DATA),
// unless it cannot be converted at all (87). A null path passes.
LONG checkPathLength(LPCSTR path);
// The names along a path: 161 (ERROR_BAD_PATHNAME) for a path that begins with a backslash,
// 87 for a name longer than MAX_KEY_NAME_LENGTH.
LONG splitPath(const Name& path, std::vector<Name>* names);
// The key at the end of the names below the base, or null where one is missing. Needs the
// store lock, shared at least.
Key* walkPath(Key* base, const std::vector<Name>& names);

}  // namespace duz::stand_in
