/*
 * Turns a subkey path into a key: checkPathLength screens the text, splitPath cuts it into names,
 * and walkPath follows them down the tree. Only walkPath touches keys, so the other two can run
 * before the store lock is taken.
 */
#include "key_path.h"

#include <cstring>

#include "ansi_names.h"

namespace duz::stand_in {

namespace {
constexpr size_t CONVERTED_PATH_LENGTH = 260;
}  // namespace

LONG checkPathLength(LPCSTR path) {
    // Tested first, because an inconvertible text also exceeds the limit below and would get
    // ERROR_MORE_DATA instead.
    if (!isConvertible(path)) return ERROR_INVALID_PARAMETER;
    if (textUnits(path) > CONVERTED_PATH_LENGTH) return ERROR_MORE_DATA;
    return ERROR_SUCCESS;
}

LONG splitPath(LPCSTR path, std::vector<std::string>* names) {
    names->clear();
    if (!path) return ERROR_SUCCESS;
    if (path[0] == '\\') return ERROR_BAD_PATHNAME;
    const size_t bytes = std::strlen(path);
    if (!convertsByteForByte(path, bytes)) {
        // Wine splits the path once converted: a trail byte 0x5C of a double-byte character
        // is no separator, and each name reads back as converted.
        const std::u16string units = toUnits(path, bytes);
        for (size_t start = 0; start < units.size();) {
            size_t end = units.find(u'\\', start);
            if (end == std::u16string::npos) end = units.size();
            if (end - start > MAX_KEY_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
            if (end > start) names->push_back(fromUnits(units.data() + start, end - start));
            // After the last name this passes the size, which ends the loop.
            start = end + 1;
        }
        return ERROR_SUCCESS;
    }
    for (const char* p = path; *p;) {
        const char* end = std::strchr(p, '\\');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Bytes equal characters on this branch, so the byte length can be held against the limit.
        if (length > MAX_KEY_NAME_LENGTH) return ERROR_INVALID_PARAMETER;
        if (length > 0) names->emplace_back(p, length);
        p += length;
        // Steps over a separator but never past the terminator.
        if (*p) ++p;
    }
    return ERROR_SUCCESS;
}

Key* walkPath(Key* base, const std::vector<std::string>& names) {
    // With no names the base itself is returned.
    Key* key = base;
    for (const std::string& name : names) {
        key = findSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

}  // namespace duz::stand_in
