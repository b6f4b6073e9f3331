// Windows code page 1252, which stands in for the ANSI code page (CP_ACP). Shared by the
// conversions and by the program that generates the wide-to-ANSI table at build time.
#pragma once

#include <cstdint>

namespace duz::cp1252 {

// The characters of the bytes 0x80 to 0x9F. The five bytes that 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same number, as on Windows.
inline constexpr char16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every other byte is the character of the same number.
constexpr char16_t toWide(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : char16_t{byte};
}

// What a character that 1252 cannot represent becomes.
inline constexpr unsigned char DEFAULT_CHAR = '?';

// The byte for every UTF-16 unit: exact for the characters of 1252, the best-fit byte for
// others, DEFAULT_CHAR for the rest (generated from the Unicode character database).
extern const unsigned char FROM_WIDE[0x10000];

}  // namespace duz::cp1252
