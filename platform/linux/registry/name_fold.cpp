#include "name_fold.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "linux/codepage/registry_text.h"
#include "linux/codepage/unicode_tables.h"
#include "target.h"

namespace duz::stand_in {

Name toUnits(const char* text, size_t bytes) {
    // Every unit takes at least one byte.
    Name units(bytes, u'\0');
    units.resize(duz::codepage::registryToWide(text, bytes, units.data(), units.size()));
    return units;
}

namespace {

// The units in the ANSI code page, in a container of bytes of the caller's choice, so that
// each text is converted into the block it is handed out in.
template <typename Text>
Text convertedBack(const char16_t* units, size_t count) {
    Text text;
    if (count == 0) return text;
    const auto* wide = reinterpret_cast<LPCWCH>(units);
    const int length = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    text.resize(static_cast<size_t>(
        target::WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr)));
    if (!text.empty())
        target::WideCharToMultiByte(CP_ACP, 0, wide, length, reinterpret_cast<char*>(text.data()),
                                    static_cast<int>(text.size()), nullptr, nullptr);
    return text;
}

}  // namespace

std::string fromUnits(const char16_t* units, size_t count) {
    return convertedBack<std::string>(units, count);
}

std::vector<unsigned char> wideData(const unsigned char* data, size_t size) {
    const Name units = toUnits(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> bytes(units.size() * sizeof(char16_t));
    if (!bytes.empty()) std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

std::vector<unsigned char> ansiData(const std::vector<unsigned char>& data) {
    // The units copied out of the bytes, which need not be aligned for them: on the stack for
    // a string of up to STACK_UNITS, on the heap beyond.
    constexpr size_t STACK_UNITS = 512;
    const size_t count = data.size() / sizeof(char16_t);
    char16_t stack[STACK_UNITS];
    std::unique_ptr<char16_t[]> heap;
    char16_t* units = stack;
    if (count > STACK_UNITS) {
        heap.reset(new char16_t[count]);
        units = heap.get();
    }
    if (count) std::memcpy(units, data.data(), count * sizeof(char16_t));
    return convertedBack<std::vector<unsigned char>>(units, count);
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
