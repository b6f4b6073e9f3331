// A table of the Unicode character database for every UTF-16 unit, generated at build time
// (unicode_table_generator).
#pragma once

namespace duz::codepage {

// The small letter of each unit as Windows folds names: the simple lowercase mapping of the
// Unicode character database where the small letter's uppercase mapping leads back to the unit
// (U+0130, the dotted capital I, and the Kelvin sign stay as they are); the unit itself
// otherwise.
extern const char16_t LOWER_CASE[0x10000];

}  // namespace duz::codepage
