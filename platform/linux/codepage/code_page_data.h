// The shapes of the measured conversion data of a code page (platform/tools/codepages), which
// code_pages.cpp includes.
#pragma once

#include <cstdint>

namespace duz::codepage {

// Consecutive codes (a byte, or lead byte * 256 + trail byte) that give consecutive units.
struct CodeRun {
    uint16_t code;
    char16_t unit;
    uint16_t count;
};

// The bytes of a unit, where they are not those of the first code that gives the unit.
struct UnitCode {
    char16_t unit;
    uint16_t code;
};

}  // namespace duz::codepage
