// Names, paths and string data as the ANSI registry functions take them. Wine converts each to
// UTF-16 before it looks at it (name_fold.h), so lengths count UTF-16 units, and a text of
// 32767 units or more (of its first 65534 bytes) cannot be converted, so it is refused with 87
// (ERROR_INVALID_PARAMETER) whatever it names.
#pragma once

#include <cstring>
#include <string>

#include "linux/codepage/registry_text.h"
#include "name_fold.h"
#include "target.h"
#include "wide_names.h"

namespace duz::stand_in {

// The length of a text in UTF-16 units.
inline size_t textUnits(LPCSTR text) {
    return text ? duz::codepage::registryToWide(text, std::strlen(text), nullptr, 0) : 0;
}

inline bool isConvertible(LPCSTR text) {
    if (!text) return true;
    const size_t bytes = std::strlen(text);
    return duz::codepage::registryToWide(text, bytes < 0xFFFE ? bytes : 0xFFFE, nullptr, 0) <
           os::TEXT_LIMIT;
}
// A value name longer than any the registry stores names no value, whatever the handle: Wine
// answers 2 (ERROR_FILE_NOT_FOUND) before it looks at the key.
inline bool namesNoValue(LPCSTR name) { return textUnits(name) > MAX_VALUE_NAME_LENGTH; }

// The name in UTF-16; a null name and the empty one are the same.
inline Name wideName(LPCSTR name) { return name ? toUnits(name, std::strlen(name)) : Name(); }

}  // namespace duz::stand_in
