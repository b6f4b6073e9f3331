// The double-byte code pages 932, 936, 949 and 950: their mappings taken from the C library's
// iconv once per process, at first use, into tables that every later conversion reads, as
// Windows reads its code-page tables. Where Windows' own tables say more than iconv (the bytes
// 0x80 and 0xA0 to 0xFF alone, the character an undefined pair stands for), the table says what
// Windows says.
#pragma once

#include <cstdint>

#include "target.h"

namespace duz::codepage {

struct DoubleByteTable {
    bool lead[256];            // bytes that start a pair
    char16_t single[256];      // the character of each byte that is not a lead byte
    char16_t pairs[256][256];  // the character of each lead and trail byte
    char16_t defaultUnit;      // what a lead byte without a trail stands for
    uint16_t fromWide[0x10000];  // bytes for each unit: a pair when above 0xFF
    bool fromWideExact[0x10000]; // whether the bytes stand for the unit itself
};

// The table of a double-byte code page, or null when the code page is not one or the C
// library lacks its conversion.
const DoubleByteTable* doubleByteTable(UINT codePage);

}  // namespace duz::codepage
