#include "key_path.h"

#include <cstring>
#include <optional>

#include "ansi_names.h"
#include "linux/codepage/registry_text.h"

namespace duz::stand_in {

LONG checkPathLength(LPCSTR path) {
    const std::optional<size_t> units = convertibleUnits(path);
    if (!units) return ERROR_INVALID_PARAMETER;
    if (*units > CONVERTED_PATH_LENGTH) return ERROR_MORE_DATA;
    return ERROR_SUCCESS;
}

LONG checkPathNames(std::u16string_view path) {
    if (!path.empty() && path[0] == u'\\') return ERROR_BAD_PATHNAME;
    for (std::u16string_view name; takeName(&path, &name);)
        if (name.size() > MAX_KEY_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

bool takeName(std::u16string_view* path, std::u16string_view* name) {
    while (!path->empty() && path->front() == u'\\') path->remove_prefix(1);
    if (path->empty()) return false;
    const size_t end = path->find(u'\\');
    *name = path->substr(0, end);
    path->remove_prefix(name->size());
    return true;
}

Key* findPath(Key* base, std::u16string_view path) {
    Key* key = base;
    for (std::u16string_view name; key && takeName(&path, &name);) key = findSubkey(*key, name);
    return key;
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
    const size_t units =
        path ? duz::codepage::registryToWide(path, std::strlen(path), units_, CONVERTED_PATH_LENGTH) : 0;
    length_ = units < CONVERTED_PATH_LENGTH ? units : CONVERTED_PATH_LENGTH;
}

}  // namespace duz::stand_in
