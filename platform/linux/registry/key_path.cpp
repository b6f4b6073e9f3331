#include "key_path.h"

#include "ansi_names.h"

namespace duz::stand_in {

namespace {
constexpr size_t CONVERTED_PATH_LENGTH = 260;
}  // namespace

LONG checkPathLength(LPCSTR path) {
    if (!isConvertible(path)) return ERROR_INVALID_PARAMETER;
    if (textUnits(path) > CONVERTED_PATH_LENGTH) return ERROR_MORE_DATA;
    return ERROR_SUCCESS;
}

LONG splitPath(const Name& path, std::vector<Name>* names) {
    names->clear();
    if (!path.empty() && path[0] == u'\\') return ERROR_BAD_PATHNAME;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find(u'\\', start);
        if (end == Name::npos) end = path.size();
        if (end - start > MAX_KEY_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        if (end > start) names->push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

Key* walkPath(Key* base, const std::vector<Name>& names) {
    Key* key = base;
    for (const Name& name : names) {
        key = findSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

}  // namespace duz::stand_in
