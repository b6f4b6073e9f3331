// Names and paths as the ANSI registry functions take them. Wine converts each to UTF-16
// before it looks at it, so lengths count UTF-16 units, and a text of 32767 units or more (of
// its first 65534 bytes) cannot be converted, so it is refused with 87
// (ERROR_INVALID_PARAMETER) whatever it names.
#pragma once

#include <cstring>
#include <string>

#include "name_fold.h"
#include "target.h"

namespace duz::stand_in {

// The longest value name, in characters, that the registry stores.
constexpr size_t MAX_VALUE_NAME_LENGTH = 16383;

// The length of a text in UTF-16 units.
inline size_t textUnits(LPCSTR text) { return text ? unitCount(text, std::strlen(text)) : 0; }

inline bool isConvertible(LPCSTR text) {
    if (!text) return true;
    const size_t bytes = std::strlen(text);
    return unitCount(text, bytes < 0xFFFE ? bytes : 0xFFFE) < os::TEXT_LIMIT;
}
// A value name longer than any the registry stores names no value, whatever the handle: Wine
// answers 2 (ERROR_FILE_NOT_FOUND) before it looks at the key.
inline bool namesNoValue(LPCSTR name) { return textUnits(name) > MAX_VALUE_NAME_LENGTH; }

// A null value name and the empty one both address the key's default value.
inline std::string valueName(LPCSTR name) { return name ? std::string(name) : std::string(); }

}  // namespace duz::stand_in
