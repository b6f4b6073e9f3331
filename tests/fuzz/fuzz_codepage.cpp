// Code-page conversion of any UTF-16 input to the ANSI code page and back, and of any bytes to
// UTF-16 and back. Code page 1252 stands in for CP_ACP on Linux; each of its bytes is one
// character, so every byte string survives the round trip, every character that 1252 holds
// survives the way from UTF-16, the size asked for with no output is the size written, and no
// conversion writes past the output size it is given (exact-size heap buffers, under ASan).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "os.h"

namespace {

// The characters of code page 1252 at 0x80 to 0x9f, 0 where it has none (those bytes stand for
// the control characters of the same number).
const WCHAR HIGH_1252[32] = {
    0x20ac, 0, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017d, 0, 0, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0, 0x017e, 0x0178};

// The byte of code page 1252 for a character, or -1 when it has none.
int byteOf(WCHAR unit) {
    if (unit < 0x80 || (unit >= 0xa0 && unit <= 0xff)) return unit;
    for (int i = 0; i < 32; ++i)
        if (HIGH_1252[i] == unit) return 0x80 + i;
    return -1;
}

template <typename T>
T* exactBlock(size_t count) {
    return static_cast<T*>(std::malloc(count ? count * sizeof(T) : 1));
}

int toBytes(const WCHAR* units, int count, char* out, int outSize) {
    return os::WideCharToMultiByte(CP_ACP, 0, units, count, out, outSize, nullptr, nullptr);
}

int toUnits(const char* bytes, int count, WCHAR* out, int outSize) {
    return os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, count, out, outSize);
}

void wideToBytesAndBack(const WCHAR* units, int count) {
    const int needed = toBytes(units, count, nullptr, 0);
    check(needed > 0, "a non-empty UTF-16 text converts to at least one byte");
    char* out = exactBlock<char>(static_cast<size_t>(needed));
    check(toBytes(units, count, out, needed) == needed, "the size asked is the size written");
    if (needed > 1) {
        char* small = exactBlock<char>(static_cast<size_t>(needed - 1));
        check(toBytes(units, count, small, needed - 1) == 0, "a short buffer fails");
        std::free(small);
    }
    bool surrogates = false;
    for (int i = 0; i < count; ++i) surrogates = surrogates || (units[i] >= 0xd800 && units[i] < 0xe000);
    if (!surrogates) {
        check(needed == count, "one byte for each UTF-16 unit");
        for (int i = 0; i < count; ++i) {
            const int expected = byteOf(units[i]);
            check(expected < 0 || static_cast<unsigned char>(out[i]) == expected,
                  "a character of code page 1252 keeps its byte");
        }
    }
    std::free(out);
}

void bytesToWideAndBack(const char* bytes, int count) {
    const int needed = toUnits(bytes, count, nullptr, 0);
    check(needed == count, "one UTF-16 unit for each byte");
    WCHAR* units = exactBlock<WCHAR>(static_cast<size_t>(needed));
    check(toUnits(bytes, count, units, needed) == needed, "the size asked is the size written");
    for (int i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const WCHAR expected = b >= 0x80 && b < 0xa0 ? HIGH_1252[b - 0x80] : b;
        check(expected == 0 || units[i] == expected, "a byte becomes its code page 1252 character");
    }
    if (needed > 1) {
        WCHAR* small = exactBlock<WCHAR>(static_cast<size_t>(needed - 1));
        check(toUnits(bytes, count, small, needed - 1) == 0, "a short buffer fails");
        std::free(small);
    }
    char* back = exactBlock<char>(static_cast<size_t>(count));
    check(toBytes(units, needed, back, count) == count, "the characters convert back");
    check(std::memcmp(back, bytes, static_cast<size_t>(count)) == 0, "every byte survives the round trip");
    std::free(back);
    std::free(units);
}

// A zero-terminated text converted with the length -1 counts its terminator.
void terminated(const WCHAR* units, int count, const char* bytes, int byteCount) {
    int unitLength = 0;
    while (unitLength < count && units[unitLength] != 0) ++unitLength;
    WCHAR* wide = exactBlock<WCHAR>(static_cast<size_t>(unitLength) + 1);
    std::memcpy(wide, units, static_cast<size_t>(unitLength) * sizeof(WCHAR));
    wide[unitLength] = 0;
    const int withTerminator = toBytes(wide, -1, nullptr, 0);
    check(withTerminator == (unitLength ? toBytes(wide, unitLength, nullptr, 0) : 0) + 1,
          "the length -1 counts the terminator of UTF-16 text");
    std::free(wide);

    const int byteLength = static_cast<int>(strnlen(bytes, static_cast<size_t>(byteCount)));
    char* narrow = exactBlock<char>(static_cast<size_t>(byteLength) + 1);
    std::memcpy(narrow, bytes, static_cast<size_t>(byteLength));
    narrow[byteLength] = 0;
    const int needed = toUnits(narrow, -1, nullptr, 0);
    check(needed == byteLength + 1, "the length -1 counts the terminator of byte text");
    WCHAR* out = exactBlock<WCHAR>(static_cast<size_t>(needed));
    check(toUnits(narrow, -1, out, needed) == needed && out[needed - 1] == 0,
          "the terminator is written");
    std::free(out);
    std::free(narrow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int unitCount = static_cast<int>(size / 2);
    WCHAR* units = exactBlock<WCHAR>(static_cast<size_t>(unitCount));
    for (int i = 0; i < unitCount; ++i)
        units[i] = static_cast<WCHAR>(data[2 * i] | data[2 * i + 1] << 8);
    char* bytes = exactBlock<char>(size);
    if (size) std::memcpy(bytes, data, size);
    if (unitCount > 0) wideToBytesAndBack(units, unitCount);
    if (size > 0) bytesToWideAndBack(bytes, static_cast<int>(size));
    terminated(units, unitCount, bytes, static_cast<int>(size));
    std::free(bytes);
    std::free(units);
    return 0;
}
