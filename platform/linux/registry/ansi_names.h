// Names and paths as the ANSI registry functions take them. Wine converts each to UTF-16
// before it looks at it, and a text of 32767 characters or more cannot be converted, so it
// is refused with 87 (ERROR_INVALID_PARAMETER) whatever it names.
#pragma once

#include <cstring>
#include <string>

#include "target.h"

namespace duz_registry {

constexpr size_t convertibleLength = 32767;
// The longest value name, in characters, that the registry stores.
constexpr size_t maxValueNameLength = 16383;

inline bool isConvertible(LPCSTR text) { return !text || std::strlen(text) < convertibleLength; }
// A value name longer than any the registry stores names no value, whatever the handle: Wine
// answers 2 (ERROR_FILE_NOT_FOUND) before it looks at the key.
inline bool namesNoValue(LPCSTR name) { return name && std::strlen(name) > maxValueNameLength; }

// A null value name and the empty one both address the key's default value.
inline std::string valueName(LPCSTR name) { return name ? std::string(name) : std::string(); }

}  // namespace duz_registry
