#include "key_path.h"

#include <cstring>

#include "ansi_names.h"
#include "linux/codepage/registry_text.h"

namespace duz::stand_in {

bool takeName(std::u16string_view* path, std::u16string_view* name) {
    const char16_t* at = path->data();
    const char16_t* const end = at + path->size();
    while (at != end && *at == u'\\') ++at;
    if (at == end) return false;
    const char16_t* const start = at;
    while (at != end && *at != u'\\') ++at;
    *name = {start, static_cast<size_t>(at - start)};
    *path = {at, static_cast<size_t>(end - at)};
    return true;
}

LONG walkExisting(Key* base, std::u16string_view path, Key** key, std::u16string_view* rest) {
    if (!path.empty() && path[0] == u'\\') return ERROR_BAD_PATHNAME;
    Key* at = base;
    for (std::u16string_view left = path, name; takeName(&left, &name);) {
        if (name.size() > MAX_KEY_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        Key* next = findSubkey(*at, name);
        if (!next) {
            *key = at;
            *rest = path.substr(static_cast<size_t>(name.data() - path.data()));
            return ERROR_SUCCESS;
        }
        at = next;
    }
    *key = at;
    *rest = {};
    return ERROR_SUCCESS;
}

LONG findPath(Key* base, std::u16string_view path, Key** key) {
    std::u16string_view rest;
    const LONG status = walkExisting(base, path, key, &rest);
    if (!rest.empty()) *key = nullptr;
    return status;
}

Key* walkPath(Key* base, const std::vector<Name>& names) {
    Key* key = base;
    for (const Name& name : names) {
        key = findSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

WidePath::WidePath(LPCSTR path) {
    if (!path) return;
    // The part that is checked; the bytes beyond it can only add units.
    const size_t bytes = std::strlen(path);
    const size_t checked = bytes < CHECKED_BYTES ? bytes : CHECKED_BYTES;
    const size_t units =
        duz::codepage::registryToWide(path, checked, units_, CONVERTED_PATH_LENGTH);
    if (units >= os::TEXT_LIMIT)
        status_ = ERROR_INVALID_PARAMETER;
    else if (units > CONVERTED_PATH_LENGTH || checked < bytes)
        status_ = ERROR_MORE_DATA;
    else
        length_ = units;
}

}  // namespace duz::stand_in
