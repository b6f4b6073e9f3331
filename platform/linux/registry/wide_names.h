// Names and paths as the wide registry functions take them: Wine counts a text as
// RtlInitUnicodeString does, so its first 32766 units count and any beyond are cut off.
#pragma once

#include <string>
#include <string_view>

#include "name_fold.h"
#include "target.h"

namespace duz::stand_in {

// The longest value name, in characters, that the registry stores.
constexpr size_t MAX_VALUE_NAME_LENGTH = 16383;

// The text where it lies; a null text and the empty one are the same.
inline std::u16string_view wideView(LPCWSTR name) {
    if (!name) return {};
    const auto* units = reinterpret_cast<const char16_t*>(name);
    const size_t length = std::char_traits<char16_t>::length(units);
    return {units, length < os::TEXT_LIMIT ? length : os::TEXT_LIMIT - 1};
}

inline Name wideName(LPCWSTR name) { return Name(wideView(name)); }

// A value name longer than any the registry stores names no value, whatever the handle: Wine
// answers 2 (ERROR_FILE_NOT_FOUND) before it looks at the key.
inline bool namesNoValue(std::u16string_view name) { return name.size() > MAX_VALUE_NAME_LENGTH; }

}  // namespace duz::stand_in
