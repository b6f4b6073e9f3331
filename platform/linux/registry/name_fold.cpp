#include "name_fold.h"

#include <cstdint>
#include <cstring>

#include "linux/codepage/registry_text.h"
#include "linux/codepage/unicode_tables.h"

namespace duz::stand_in {

Name toUnits(const char* text, size_t bytes) {
    // Every unit takes at least one byte.
    Name units(bytes, u'\0');
    units.resize(duz::codepage::registryToWide(text, bytes, units.data(), units.size()));
    return units;
}

std::string fromUnits(const char16_t* units, size_t count) {
    std::string text(duz::codepage::registryToAnsi(units, count, nullptr, 0), '\0');
    duz::codepage::registryToAnsi(units, count, text.data(), text.size());
    return text;
}

std::vector<unsigned char> wideData(const unsigned char* data, size_t size) {
    const Name units = toUnits(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> bytes(units.size() * sizeof(char16_t));
    if (!bytes.empty()) std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

namespace {

constexpr uint64_t EACH_UNIT = 0x0001000100010001;

// Four units with each capital ASCII letter made small, when all four are ASCII: a unit has
// bit 7 set after adding 0x3F exactly when it is 'A' or above, after adding 0x25 when it is
// above 'Z'; no sum carries out of its unit, since every unit is below 0x80.
uint64_t asciiFolded4(uint64_t units) {
    const uint64_t upper =
        (units + 0x3F * EACH_UNIT) & ~(units + 0x25 * EACH_UNIT) & (0x80 * EACH_UNIT);
    return units | (upper >> 2);
}

uint64_t load4(const char16_t* p) {
    uint64_t units;
    std::memcpy(&units, p, sizeof units);
    return units;
}

}  // namespace

int compareNames(std::u16string_view a, std::u16string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    // Runs of ASCII four units at a time; the first unit that differs once folded decides.
    constexpr uint64_t BEYOND_ASCII = 0xFF80 * EACH_UNIT;
    for (; i + 4 <= common; i += 4) {
        const uint64_t x = load4(a.data() + i);
        const uint64_t y = load4(b.data() + i);
        if (x == y) continue;
        if ((x | y) & BEYOND_ASCII) break;
        const uint64_t p = asciiFolded4(x);
        const uint64_t q = asciiFolded4(y);
        if (p == q) continue;
        const int shift = __builtin_ctzll(p ^ q) & ~15;  // the first unit in memory order
        return ((p >> shift) & 0xFFFF) < ((q >> shift) & 0xFFFF) ? -1 : 1;
    }
    for (; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const char16_t x = duz::codepage::LOWER_CASE[a[i]];
        const char16_t y = duz::codepage::LOWER_CASE[b[i]];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace duz::stand_in
