// Names as Wine's registry compares them: converted from the ANSI code page to UTF-16 (as the
// registry converts, codepage/registry_text.h), then
// unit by unit with each letter folded to its small letter (duz::codepage::LOWER_CASE, which folds
// letters beyond ASCII too: "caf\xe9" and "CAF\xc9" are one name under 1252), a shorter name
// before every longer one that it begins. Wine keeps the UTF-16 name and hands it back
// converted, so a name is stored as it reads back.
#pragma once

#include <cstddef>
#include <string>

namespace duz::stand_in {

// Below 0, 0 or above 0 as a orders before, with or after b.
int compareNames(const std::string& a, const std::string& b);

// A key that orders and matches under memcmp (and then length) as compareNames orders the
// names: the folded UTF-16 units, two bytes each, high byte first.
std::string foldedName(const std::string& name);

// The name as the registry keeps it: converted to UTF-16 and back, so bytes that the code page
// reads as another character (a lone lead byte, invalid UTF-8) read back as that character.
std::string storedName(const std::string& name);
// The same for string data, which Wine keeps in UTF-16 too; zero bytes included.
std::string storedText(const char* text, size_t bytes);

// Whether each byte of the text is a character of its own that converts back to itself: ASCII,
// and any text in code page 1252.
bool convertsByteForByte(const char* text, size_t bytes);

// Text converted from the ANSI code page to UTF-16 and back.
std::u16string toUnits(const char* text, size_t bytes);
std::string fromUnits(const char16_t* units, size_t count);

// The length of text in UTF-16 units once converted.
size_t unitCount(const char* text, size_t bytes);

}  // namespace duz::stand_in
