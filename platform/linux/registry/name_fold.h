// Names as Wine's registry keeps and compares them: UTF-16 units, compared unit by unit with
// each letter folded to its small letter (duz::codepage::LOWER_CASE, which folds letters beyond
// ASCII too: "caf\u00e9" and "CAF\u00c9" are one name), a shorter name before every longer one
// that it begins. The comparison does not depend on the ANSI code page; only the ANSI
// functions convert, at their boundary (ansi_names.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace duz::stand_in {

// A key name, value name or key class as the registry holds it.
using Name = std::u16string;

// Below 0, 0 or above 0 as a orders before, with or after b.
int compareNames(std::u16string_view a, std::u16string_view b);

// Text in the ANSI code page converted to UTF-16 as Wine's registry converts what its ANSI
// functions are given (codepage/registry_text.h), and UTF-16 converted back as they hand it out.
Name toUnits(const char* text, size_t bytes);
std::string fromUnits(const char16_t* units, size_t count);
// The same for string data on the way in, held as the bytes of its UTF-16 units.
std::vector<unsigned char> wideData(const unsigned char* data, size_t size);

}  // namespace duz::stand_in
