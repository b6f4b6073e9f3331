// Windows code page 1252, in which the stand-in reads and writes REGEDIT4 registry files
// whatever the ANSI code page: its conversions from the table of code_pages.h.
#pragma once

namespace duz::cp1252 {

// The character of a byte.
char16_t toWide(unsigned char byte);

// The byte of a UTF-16 unit: exact for the characters of 1252, the best-fit byte for some
// others, DEFAULT_CHAR for the rest.
unsigned char fromWide(char16_t unit);

// What a character that 1252 cannot represent becomes.
inline constexpr unsigned char DEFAULT_CHAR = '?';

}  // namespace duz::cp1252
