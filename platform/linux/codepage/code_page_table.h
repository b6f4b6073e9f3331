// The conversion tables of a code page that converts through tables (every one but UTF-8),
// expanded from its measured data (code_pages.h) once per process, at first use, as Windows
// reads its code-page files.
#pragma once

#include <cstdint>

#include "target.h"

namespace duz::codepage {

struct CodePageTable {
    bool lead[256];              // bytes that start a pair
    char16_t single[256];        // the unit of each byte alone, a lead byte without its trail too
    char16_t pairs[256][256];    // the unit of each lead and trail byte
    char16_t pairDefault;        // the unit of a pair the code page leaves undefined
    uint16_t fromWide[0x10000];  // bytes for each unit: a pair when above 0xFF
    // Whether every byte and unit below 0x80 converts to itself, both ways, as the measured
    // data says (true of every code page here): runs of them are then copied straight across.
    bool asciiSame;
};

// Whether converting the unit uses the default character: it gives "?" without being "?", as
// measured in every code page.
inline bool usesDefault(const CodePageTable& table, char16_t unit) {
    return table.fromWide[unit] == '?' && unit != u'?';
}

// The table of a code page that converts through one, or null for UTF-8 and a code page the
// stand-ins do not know.
const CodePageTable* codePageTable(UINT codePage);

// The table of the process's ANSI code page (activeCodePage()), looked up at first use and
// kept, since the code page is chosen once per process; null when it is UTF-8.
const CodePageTable* activeCodePageTable();

}  // namespace duz::codepage
