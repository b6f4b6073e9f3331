#include "key_path.h"

#include <cstring>

#include "ansi_names.h"

namespace duz_registry {

namespace {
constexpr size_t convertedPathLength = 260;
}  // namespace

LONG checkPathLength(LPCSTR path) {
    if (!isConvertible(path)) return ERROR_INVALID_PARAMETER;
    if (path && std::strlen(path) > convertedPathLength) return ERROR_MORE_DATA;
    return ERROR_SUCCESS;
}

LONG splitPath(LPCSTR path, std::vector<std::string>* names) {
    names->clear();
    if (!path) return ERROR_SUCCESS;
    if (path[0] == '\\') return ERROR_BAD_PATHNAME;
    for (const char* p = path; *p;) {
        const char* end = std::strchr(p, '\\');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length > maxKeyNameLength) return ERROR_INVALID_PARAMETER;
        if (length > 0) names->emplace_back(p, length);
        p += length;
        if (*p) ++p;
    }
    return ERROR_SUCCESS;
}

Key* walkPath(Key* base, const std::vector<std::string>& names) {
    Key* key = base;
    for (const std::string& name : names) {
        key = findSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

}  // namespace duz_registry
