#include "linux/codepage/double_byte.h"

#include <iconv.h>

#include <cstring>

#include "linux/codepage/unicode_tables.h"

namespace duz::codepage {

namespace {

struct Page {
    UINT number;
    const char* iconvName;
    unsigned char leadRanges[2][2];  // the lead bytes, as Windows reports them (GetCPInfo)
    char16_t defaultUnit;
    // What Windows' table gives the single bytes that iconv leaves undefined.
    struct Single {
        unsigned char byte;
        char16_t unit;
    } singles[5];
    // The areas of pairs that Windows gives to characters a user defines, numbered row by row
    // into the private use area from the first unit on: lead bytes, up to two ranges of trail
    // bytes per row.
    struct UserArea {
        unsigned char leadFirst, leadLast;
        unsigned char trails[2][2];
        char16_t firstUnit;
    } userAreas[3];
    // Where the pairs that neither iconv nor a user-defined area gives a character get one from
    // the private use area, in the order of their bytes, as Windows' table of 936 does; 0 for
    // none.
    char16_t leftoverFirst;
    // Which units that the code page lacks Windows maps to the character they decompose to:
    // those of Latin-1 (U+00C0 to "A"), the CJK compatibility ideographs up to U+FA2D.
    bool latinBestFit, ideographBestFit;
    // Characters that two pairs stand for, where Windows converts back to the other pair than
    // iconv does.
    struct Preferred {
        char16_t unit;
        uint16_t pair;
    } preferred[4];
};

constexpr Page PAGES[] = {
    {932, "CP932", {{0x81, 0x9F}, {0xE0, 0xFC}}, 0x30FB,
     {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}},
     {}, 0, true, false, {}},
    {936, "CP936", {{0x81, 0xFE}, {0, 0}}, u'?', {{0x80, 0x20AC}, {0xFF, 0xF8F5}},
     {{0xAA, 0xAF, {{0xA1, 0xFE}, {0, 0}}, 0xE000},
      {0xF8, 0xFE, {{0xA1, 0xFE}, {0, 0}}, 0xE234},
      {0xA1, 0xA7, {{0x40, 0x7E}, {0x80, 0xA0}}, 0xE4C6}},
     0xE766, false, true, {}},
    {949, "CP949", {{0x81, 0xFE}, {0, 0}}, u'?', {{0x80, 0x0080}, {0xFF, 0xF8F7}},
     {{0xC9, 0xC9, {{0xA1, 0xFE}, {0, 0}}, 0xE000}, {0xFE, 0xFE, {{0xA1, 0xFE}, {0, 0}}, 0xE05E}},
     0, true, false, {}},
    {950, "CP950", {{0x81, 0xFE}, {0, 0}}, u'?', {{0x80, 0x0080}, {0xFF, 0xF8F8}},
     {{0xFA, 0xFE, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0xE000},
      {0x8E, 0xA0, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0xE311},
      {0x81, 0x8D, {{0x40, 0x7E}, {0xA1, 0xFE}}, 0xEEB8}},
     0, true, true, {{0x2550, 0xF9F9}, {0x255E, 0xF9E9}, {0x2561, 0xF9EB}, {0x256A, 0xF9EA}}},
};

// The private-use character of a pair in a user-defined area, or 0.
char16_t userDefined(const Page& page, unsigned lead, unsigned trail) {
    for (const auto& area : page.userAreas) {
        if (area.firstUnit == 0 || lead < area.leadFirst || lead > area.leadLast) continue;
        unsigned perRow = 0, inRow = 0;
        bool found = false;
        for (const auto& range : area.trails) {
            if (range[0] == 0) continue;
            if (trail >= range[0] && trail <= range[1]) {
                inRow = perRow + (trail - range[0]);
                found = true;
            }
            perRow += range[1] - range[0] + 1u;
        }
        if (found)
            return static_cast<char16_t>(area.firstUnit + (lead - area.leadFirst) * perRow + inRow);
    }
    return 0;
}

// One conversion through iconv: the output's length, or 0 when iconv refuses the input or
// leaves part of it unconverted.
size_t convert(iconv_t cd, const char* input, size_t inputLength, char* output,
               size_t outputSize) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    char* out = output;
    size_t inLeft = inputLength, outLeft = outputSize;
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return 0;
    if (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return 0;
    return outputSize - outLeft;
}

// The single UTF-16 unit that bytes convert to, or 0 when they are not one character.
char16_t toUnit(iconv_t cd, const char* bytes, size_t length) {
    char out[8];
    if (convert(cd, bytes, length, out, sizeof out) != 2) return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
}

bool build(const Page& page, DoubleByteTable& table) {
    const iconv_t toWide = iconv_open("UTF-16LE", page.iconvName);
    if (toWide == reinterpret_cast<iconv_t>(-1)) return false;
    const iconv_t fromWide = iconv_open(page.iconvName, "UTF-16LE");
    if (fromWide == reinterpret_cast<iconv_t>(-1)) {
        iconv_close(toWide);
        return false;
    }
    table.defaultUnit = page.defaultUnit;
    char16_t leftover = page.leftoverFirst;
    for (unsigned byte = 0; byte < 256; ++byte) {
        table.lead[byte] = false;
        for (const auto& range : page.leadRanges)
            if (range[0] && byte >= range[0] && byte <= range[1]) table.lead[byte] = true;
        const char in = static_cast<char>(byte);
        char16_t unit = byte == 0 ? u'\0' : toUnit(toWide, &in, 1);
        if (unit == 0 && byte != 0) {
            unit = page.defaultUnit;
            for (const auto& single : page.singles)
                if (single.unit && single.byte == byte) unit = single.unit;
        }
        table.single[byte] = unit;
        for (unsigned trail = 0; trail < 256; ++trail) {
            char16_t pairUnit = 0;
            if (table.lead[byte] && trail != 0) {
                const char pair[2] = {in, static_cast<char>(trail)};
                pairUnit = toUnit(toWide, pair, 2);
                if (pairUnit == 0) pairUnit = userDefined(page, byte, trail);
                if (pairUnit == 0 && leftover && trail >= 0x40 && trail != 0x7F && trail != 0xFF)
                    pairUnit = leftover++;
            }
            table.pairs[byte][trail] = pairUnit ? pairUnit : page.defaultUnit;
        }
    }
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        table.fromWide[unit] = '?';
        table.fromWideExact[unit] = unit == '?';
        if (unit >= 0xD800 && unit < 0xE000) continue;
        const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[8];
        const size_t n = unit == 0 ? 1 : convert(fromWide, in, 2, out, sizeof out);
        if (unit == 0) out[0] = 0;
        if (n == 1 || n == 2) {
            const auto first = static_cast<unsigned char>(out[0]);
            table.fromWide[unit] = static_cast<uint16_t>(
                n == 1 ? first : (first << 8) | static_cast<unsigned char>(out[1]));
            table.fromWideExact[unit] = true;
        }
    }
    // The characters that only Windows' tables give a byte or pair convert back to it.
    for (unsigned byte = 0x80; byte < 256; ++byte) {
        if (!table.lead[byte]) {
            const char16_t unit = table.single[byte];
            if (unit != page.defaultUnit && !table.fromWideExact[unit]) {
                table.fromWide[unit] = static_cast<uint16_t>(byte);
                table.fromWideExact[unit] = true;
            }
            continue;
        }
        for (unsigned trail = 1; trail < 256; ++trail) {
            const char16_t unit = table.pairs[byte][trail];
            if (unit >= 0xE000 && unit < 0xF900 && !table.fromWideExact[unit]) {
                table.fromWide[unit] = static_cast<uint16_t>((byte << 8) | trail);
                table.fromWideExact[unit] = true;
            }
        }
    }
    // Where iconv converts a unit beyond Latin-1 to bytes that stand for another character,
    // Windows has no mapping (U+2014 and the wave dash in 932); for Latin-1 it has the same
    // best fit as iconv (U+00A2 to the fullwidth cent sign).
    for (unsigned unit = 0x100; unit < 0x10000; ++unit) {
        const uint16_t code = table.fromWide[unit];
        if (!table.fromWideExact[unit] || code < 0x80) continue;
        const char16_t back =
            code > 0xFF ? table.pairs[code >> 8][code & 0xFF] : table.single[code];
        if (back != unit) {
            table.fromWide[unit] = '?';
            table.fromWideExact[unit] = false;
        }
    }
    for (const auto& preferred : page.preferred)
        if (preferred.unit) table.fromWide[preferred.unit] = preferred.pair;
    // A unit that the code page lacks falls back to the character it decomposes to, where
    // Windows' table does so (not to a space: U+00A0 and the spacing accents give "?").
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const char16_t base = BASE_CHARACTER[unit];
        if (table.fromWideExact[unit] || !base || base == u' ' || !table.fromWideExact[base])
            continue;
        if ((page.latinBestFit && unit < 0x100) ||
            (page.ideographBestFit && unit >= 0xF900 && unit < 0xFA2E))
            table.fromWide[unit] = table.fromWide[base];
    }
    iconv_close(toWide);
    iconv_close(fromWide);
    return true;
}

template <size_t Index>
const DoubleByteTable* tableOf() {
    static DoubleByteTable table;
    static const bool built = build(PAGES[Index], table);
    return built ? &table : nullptr;
}

}  // namespace

const DoubleByteTable* doubleByteTable(UINT codePage) {
    switch (codePage) {
    case 932: return tableOf<0>();
    case 936: return tableOf<1>();
    case 949: return tableOf<2>();
    case 950: return tableOf<3>();
    default: return nullptr;
    }
}

}  // namespace duz::codepage
