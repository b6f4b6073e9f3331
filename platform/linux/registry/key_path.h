// Subkey paths: names separated by backslashes. Empty names (doubled or trailing
// backslashes) are skipped, and an empty path names the key itself. A path is walked where it
// lies, name by name, so opening a key copies no name and takes nothing from the heap.
#pragma once

#include <string_view>
#include <vector>

#include "key_store.h"

namespace duz::stand_in {

// The longest key name, in characters, that Wine accepts.
constexpr size_t MAX_KEY_NAME_LENGTH = 256;
// Wine converts the path of an ANSI function into a buffer of this many characters and its
// terminator.
constexpr size_t CONVERTED_PATH_LENGTH = 260;

// Takes the path's first name off its front, skipping empty names; false when none is left.
bool takeName(std::u16string_view* path, std::u16string_view* name);
// Walks the path below the base as far as its keys exist, as Wine does: *key becomes the last
// key found and *rest the path from the first missing name on (empty when none is missing).
// 161 (ERROR_BAD_PATHNAME) for a path that begins with a backslash, 87 for a name longer than
// MAX_KEY_NAME_LENGTH met on the way, the first missing one included, otherwise 0; the names
// after a missing one are not looked at. Needs the store lock, shared at least.
LONG walkExisting(Key* base, std::u16string_view path, Key** key, std::u16string_view* rest);
// The key at the end of the path below the base, or null where one is missing, with the
// status of walkExisting.
LONG findPath(Key* base, std::u16string_view path, Key** key);
// The same for a path already split into its names.
Key* walkPath(Key* base, const std::vector<Name>& names);

// The path of an ANSI function in UTF-16, in a buffer of its own, converted once.
class WidePath {
public:
    explicit WidePath(LPCSTR path);
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;
    // What the ANSI registry functions check before anything else: a path longer than
    // CONVERTED_PATH_LENGTH gives 234 (ERROR_MORE_DATA), unless it cannot be converted at all
    // (87). A null path passes.
    LONG status() const { return status_; }
    // The path, when status() is 0.
    std::u16string_view units() const { return {units_, length_}; }

private:
    char16_t units_[CONVERTED_PATH_LENGTH];
    size_t length_ = 0;
    LONG status_ = ERROR_SUCCESS;
};

}  // namespace duz::stand_in
