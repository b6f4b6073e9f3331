#include "name_fold.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "linux/codepage/active_code_page.h"
#include "linux/codepage/registry_text.h"
#include "linux/codepage/unicode_tables.h"
#include "target.h"

namespace duz::stand_in {

std::u16string toUnits(const char* text, size_t bytes) {
    // Every unit takes at least one byte.
    std::u16string units(bytes, u'\0');
    units.resize(duz::codepage::registryToWide(text, bytes, units.data(), units.size()));
    return units;
}

std::string fromUnits(const char16_t* units, size_t count) {
    std::string text;
    if (count == 0) return text;
    const auto* wide = reinterpret_cast<LPCWCH>(units);
    const int length = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    text.resize(static_cast<size_t>(
        target::WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr)));
    if (!text.empty())
        target::WideCharToMultiByte(CP_ACP, 0, wide, length, text.data(),
                                    static_cast<int>(text.size()), nullptr, nullptr);
    return text;
}

namespace {

bool isAscii(const char* text, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

unsigned char asciiFolded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Eight ASCII bytes with each capital letter made small: a byte has bit 7 set after adding
// 0x3F exactly when it is 'A' or above, after adding 0x25 when it is above 'Z'; no sum carries
// into the next byte, since every byte is below 0x80.
uint64_t asciiFolded8(uint64_t bytes) {
    constexpr uint64_t EACH = 0x0101010101010101;
    const uint64_t upper = (bytes + 0x3F * EACH) & ~(bytes + 0x25 * EACH) & (0x80 * EACH);
    return bytes | (upper >> 2);
}

uint64_t load8(const char* p) {
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

}  // namespace

int compareNames(const std::string& a, const std::string& b) {
    // Up to the first byte above 0x7F the bytes are ASCII characters in every code page of the
    // stand-ins (no lead byte came before them), so they compare as they are, folded; eight
    // at a time where both names have eight left.
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    constexpr uint64_t HIGH_BITS = 0x8080808080808080;
    size_t i = 0;
    for (; i + 8 <= common; i += 8) {
        const uint64_t x = load8(a.data() + i);
        const uint64_t y = load8(b.data() + i);
        if ((x | y) & HIGH_BITS) break;
        if (x == y) continue;
        // Read high byte first, the words order as their first differing bytes do.
        const uint64_t p = __builtin_bswap64(asciiFolded8(x));
        const uint64_t q = __builtin_bswap64(asciiFolded8(y));
        if (p != q) return p < q ? -1 : 1;
    }
    for (; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) break;
        if (asciiFolded(x) != asciiFolded(y)) return asciiFolded(x) < asciiFolded(y) ? -1 : 1;
    }
    if (i == common) return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    const std::u16string x = toUnits(a.data() + i, a.size() - i);
    const std::u16string y = toUnits(b.data() + i, b.size() - i);
    const size_t units = x.size() < y.size() ? x.size() : y.size();
    for (size_t k = 0; k < units; ++k) {
        const char16_t p = duz::codepage::LOWER_CASE[x[k]];
        const char16_t q = duz::codepage::LOWER_CASE[y[k]];
        if (p != q) return p < q ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

std::string foldedName(const std::string& name) {
    const std::u16string units = toUnits(name.data(), name.size());
    std::string key;
    key.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const char16_t folded = duz::codepage::LOWER_CASE[unit];
        key += static_cast<char>(folded >> 8);
        key += static_cast<char>(folded & 0xFF);
    }
    return key;
}

std::string storedName(const std::string& name) { return storedText(name.data(), name.size()); }

bool convertsByteForByte(const char* text, size_t bytes) {
    return duz::codepage::activeCodePage() == 1252 || isAscii(text, bytes);
}

std::string storedText(const char* text, size_t bytes) {
    if (convertsByteForByte(text, bytes)) return std::string(text, bytes);
    const std::u16string units = toUnits(text, bytes);
    return fromUnits(units.data(), units.size());
}

size_t unitCount(const char* text, size_t bytes) {
    if (duz::codepage::activeCodePage() == 1252) return bytes;
    size_t i = 0;
    while (i < bytes && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i == bytes) return bytes;
    return i + duz::codepage::registryToWide(text + i, bytes - i, nullptr, 0);
}

}  // namespace duz::stand_in
