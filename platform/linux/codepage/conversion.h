// What the two code-page conversions share: the code pages they know, the checks of their
// arguments and the output that counts what it is given and stores what fits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "linux/codepage/active_code_page.h"
#include "linux/codepage/code_page_table.h"
#include "target.h"

namespace duz::codepage {

enum class Charset { unknown, table, utf8 };

struct Resolved {
    Charset charset;
    const CodePageTable* table;  // for a code page that converts through tables
};

// CP_ACP is the process's ANSI code page; CP_UTF8 is computed, the others convert through
// their tables (the active one's kept, not looked up on every call).
inline Resolved resolve(UINT codePage) {
    if (codePage == CP_ACP || codePage == activeCodePage()) {
        if (const CodePageTable* table = activeCodePageTable()) return {Charset::table, table};
        return {Charset::utf8, nullptr};
    }
    if (codePage == CP_UTF8) return {Charset::utf8, nullptr};
    if (const CodePageTable* table = codePageTable(codePage)) return {Charset::table, table};
    return {Charset::unknown, nullptr};
}

// The source length in units; a negative length means zero-terminated, terminator included.
template <typename Unit>
size_t sourceUnits(const Unit* source, int length) {
    if (length >= 0) return static_cast<size_t>(length);
    size_t n = 0;
    while (source[n] != 0) ++n;
    return n + 1;
}

// UTF-16 text where it lies, each unit read bytewise: string data that the registry holds as
// bytes need not be aligned for units.
struct WideText {
    const unsigned char* bytes;
    size_t units;

    char16_t operator[](size_t i) const {
        char16_t unit;
        std::memcpy(&unit, bytes + i * sizeof unit, sizeof unit);
        return unit;
    }
    // The text from its unit i on.
    WideText from(size_t i) const { return {bytes + i * sizeof(char16_t), units - i}; }
};

// The length of the run of units below 0x80 at the start of the text: eight bytes at a time,
// then unit by unit from the word that holds the first other unit.
template <typename Unit, typename Text>
size_t asciiRun(const Text& text, const unsigned char* bytes, size_t units) {
    static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2);
    constexpr size_t PER_WORD = sizeof(uint64_t) / sizeof(Unit);
    constexpr uint64_t HIGH_BITS = sizeof(Unit) == 1 ? 0x8080808080808080u : 0xFF80FF80FF80FF80u;
    size_t n = 0;
    for (uint64_t word = 0; n + PER_WORD <= units; n += PER_WORD) {
        std::memcpy(&word, bytes + n * sizeof(Unit), sizeof word);
        if (word & HIGH_BITS) break;
    }
    while (n < units && text[n] < 0x80) ++n;
    return n;
}

inline size_t asciiRun(const unsigned char* source, size_t bytes) {
    return asciiRun<unsigned char>(source, source, bytes);
}

inline size_t asciiRun(const WideText& text) {
    return asciiRun<char16_t>(text, text.bytes, text.units);
}

// A run of units below 0x80 stored as the units of the other width that they give. Bytes
// widen one by one, which the compiler turns into vector instructions; units narrow four at a
// time with word arithmetic where a unit's low byte comes first in memory, since each is read
// bytewise, else one by one.
inline void storeAscii(char16_t* out, const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = bytes[i];
}

inline void storeAscii(char* out, const WideText& text, size_t n) {
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= n; i += 4) {
            uint64_t units;
            std::memcpy(&units, text.bytes + i * sizeof(char16_t), sizeof units);
            units = (units | units >> 8) & 0x0000FFFF0000FFFFu;
            const auto four = static_cast<uint32_t>(units | units >> 16);
            std::memcpy(out + i, &four, sizeof four);
        }
    }
    for (; i < n; ++i) out[i] = static_cast<char>(text[i]);
}

// The argument rules common to both directions: a source and a non-zero source length, and an
// output size that is not negative and that comes with an output when it is not 0.
template <typename SourceUnit, typename OutputUnit>
bool argumentsValid(const SourceUnit* source, int sourceLength, const OutputUnit* output,
                    int outputLength) {
    return source && sourceLength != 0 && outputLength >= 0 && (output || outputLength == 0);
}

// The converted text: with no output (size 0) it only counts; otherwise it stores each
// character whole while it fits and fails once one does not. It counts every character.
template <typename Unit>
struct Output {
    Unit* out;
    size_t size;
    size_t count = 0;
    bool overflow = false;

    void put(const Unit* units, size_t n) {
        if (size != 0 && !overflow) {
            if (count + n > size)
                overflow = true;
            else
                std::memcpy(out + count, units, n * sizeof(Unit));
        }
        count += n;
    }
    void put(Unit unit) { put(&unit, 1); }
    // A run of units below 0x80 (asciiRun's), each as the one unit it gives, as put of each
    // in turn would store it.
    template <typename Source>
    void putAscii(const Source& units, size_t n) {
        if (size != 0 && !overflow) {
            if (count + n > size) {
                for (size_t i = 0; i < n; ++i) put(static_cast<Unit>(units[i]));
                return;
            }
            storeAscii(out + count, units, n);
        }
        count += n;
    }

    // The function's result: the count, or 0 when the output was too small.
    int result() const { return overflow ? 0 : static_cast<int>(count); }
};

}  // namespace duz::codepage
