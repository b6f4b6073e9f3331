#include "key_path.h"

#include <cstring>

#include "ansi_names.h"
#include "linux/codepage/registry_text.h"

namespace duz::stand_in {

bool takeName(std::u16string_view* path, std::u16string_view* name) {
    while (!path->empty() && path->front() == u'\\') path->remove_prefix(1);
    if (path->empty()) return false;
    const size_t end = path->find(u'\\');
    *name = path->substr(0, end);
    path->remove_prefix(name->size());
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
