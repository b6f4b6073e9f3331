// Measures how Windows (here Wine) converts in one ANSI code page and writes what it finds as
// the C++ data that the Linux stand-ins convert by (platform/tools/codepages/cpNNNN.inc). Run
// under Wine by scripts/codepage-measure.sh; nothing of it comes from a header or table of the
// platform, only from its MultiByteToWideChar, WideCharToMultiByte and IsDBCSLeadByteEx.
//
// What it writes, kept small by rules that hold for every code page it was run in, which it
// checks and on which it stops with a message when they do not hold:
//  - the lead bytes, as ranges;
//  - the character of every byte alone and of every lead byte with each trail byte but 0, as
//    runs of codes (a byte, or lead * 256 + trail) that give consecutive characters; a pair
//    not in a run gives the character most pairs give (the code page's default character);
//    a lead byte before 0 or at the end of the text gives the character it gives alone;
//  - the bytes of every UTF-16 unit where they are not the first code (bytes alone before
//    pairs, each in order) that gives the unit back, or "?" for a unit that no code gives;
//    WideCharToMultiByte reports the default character used for exactly the units that give
//    "?" without being "?".
// With no argument it prints the ANSI code page that Wine chose for the process, as
// scripts/codepage-locales.sh asks it in each locale.
//   codepage_table_measure [code page]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, unsigned code) {
    std::fprintf(stderr, "codepage_table_measure: %s (0x%x)\n", what, code);
    std::exit(1);
}

// The units of bytes in the code page: their number, or -1 when the conversion fails.
int toUnits(UINT page, const char* bytes, int length, WCHAR (&units)[8]) {
    const int n = MultiByteToWideChar(page, MB_PRECOMPOSED, bytes, length, units, 8);
    return n > 0 ? n : -1;
}

struct FromWide {
    unsigned code;  // one byte, or lead * 256 + trail
    bool usedDefault;
};

FromWide fromUnit(UINT page, unsigned unit) {
    const WCHAR source = static_cast<WCHAR>(unit);
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(page, 0, &source, 1, bytes, sizeof bytes, nullptr,
                                      &usedDefault);
    if (n != 1 && n != 2) fail("a unit gives neither one byte nor two", unit);
    const unsigned first = static_cast<unsigned char>(bytes[0]);
    return {n == 1 ? first : (first << 8) | static_cast<unsigned char>(bytes[1]),
            usedDefault != FALSE};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: codepage_table_measure [code page]\n");
        return 2;
    }
    const UINT page = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
    bool lead[256] = {};
    for (unsigned octet = 0; octet < 256; ++octet)
        lead[octet] = IsDBCSLeadByteEx(page, static_cast<BYTE>(octet)) != FALSE;

    // Every code in order: the bytes that stand alone, then each lead byte's pairs.
    std::vector<std::pair<unsigned, unsigned>> toWide;  // code, unit
    unsigned alone[256];
    for (unsigned octet = 0; octet < 256; ++octet) {
        const char source[2] = {static_cast<char>(octet), 0};
        WCHAR units[8];
        if (toUnits(page, source, 1, units) != 1) fail("a byte is not one unit", octet);
        alone[octet] = units[0];
        if (lead[octet]) {
            if (toUnits(page, source, 2, units) != 2 || units[0] != alone[octet] || units[1] != 0)
                fail("a lead byte before 0 does not stand alone", octet);
        } else {
            toWide.emplace_back(octet, units[0]);
        }
    }
    std::map<unsigned, unsigned> pairsGiving;  // unit, how many pairs give it
    for (unsigned octet = 0; octet < 256; ++octet) {
        if (!lead[octet]) continue;
        toWide.emplace_back(octet, alone[octet]);
        for (unsigned trail = 1; trail < 256; ++trail) {
            const char source[2] = {static_cast<char>(octet), static_cast<char>(trail)};
            WCHAR units[8];
            if (toUnits(page, source, 2, units) != 1) fail("a pair is not one unit", octet);
            toWide.emplace_back((octet << 8) | trail, units[0]);
            ++pairsGiving[units[0]];
        }
    }
    unsigned pairDefault = 0;
    for (const auto& [unit, count] : pairsGiving)
        if (count > pairsGiving[pairDefault]) pairDefault = unit;

    std::printf("// Measured under Wine by platform/tools/codepage_table_measure.cpp for code page"
                " %u;\n// written by scripts/codepage-measure.sh, not by hand.\n", page);
    std::printf("inline constexpr unsigned char LEAD_BYTES_%u[][2] = {", page);
    for (unsigned octet = 0; octet < 256; ++octet) {
        if (!lead[octet] || (octet > 0 && lead[octet - 1])) continue;
        unsigned last = octet;
        while (last < 255 && lead[last + 1]) ++last;
        std::printf("{0x%02x, 0x%02x}, ", octet, last);
    }
    std::printf("{0, 0}};\ninline constexpr char16_t PAIR_DEFAULT_%u = 0x%04x;\n", page,
                pairDefault);

    // The runs: consecutive codes giving consecutive units; pairs that give the default
    // character and the pairs of trail 0 (not codes) are left out.
    std::printf("inline constexpr CodeRun TO_WIDE_%u[] = {\n", page);
    for (size_t i = 0; i < toWide.size();) {
        const auto [code, unit] = toWide[i];
        const bool pair = code > 0xFF;
        if (pair && unit == pairDefault) {
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < toWide.size() && toWide[i + n].first == code + n &&
               toWide[i + n].second == unit + n && (code & 0xFF) + n < 256 &&
               (!pair || toWide[i + n].second != pairDefault))
            ++n;
        std::printf("    {0x%04x, 0x%04x, %u},\n", code, unit, static_cast<unsigned>(n));
        i += n;
    }
    std::printf("};\n");

    // The rule's bytes for each unit: the first code that gives it (a lead byte alone is no
    // code of its own), else "?".
    std::vector<unsigned> rule(0x10000, 0x10000);
    for (const auto& [code, unit] : toWide)
        if (code < 0x100 ? !lead[code] : (code & 0xFF) != 0)
            if (rule[unit] == 0x10000) rule[unit] = code;
    // Unit 0 leads the list, so that it is never empty.
    std::printf("inline constexpr UnitCode FROM_WIDE_%u[] = {\n    {0x0000, 0x00},\n", page);
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const FromWide measured = fromUnit(page, unit);
        const unsigned expected = rule[unit] == 0x10000 ? '?' : rule[unit];
        if (unit == 0 && measured.code != 0) fail("U+0000 does not give 0", unit);
        if (unit != 0 && measured.code != expected)
            std::printf("    {0x%04x, 0x%04x},\n", unit, measured.code);
        if (measured.usedDefault != (measured.code == '?' && unit != '?'))
            fail("the default character's flag does not follow the bytes", unit);
    }
    std::printf("};\n");
    return 0;
}
