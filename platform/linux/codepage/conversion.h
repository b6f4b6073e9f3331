// What the two code-page conversions share: the code pages they know, the checks of their
// arguments and the output that counts what it is given and stores what fits.
#pragma once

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

// The argument rules common to both directions: a source and a non-zero source length, and an
// output size that is not negative and that comes with an output when it is not 0.
template <typename SourceUnit, typename OutputUnit>
bool argumentsValid(const SourceUnit* source, int sourceLength, const OutputUnit* output,
                    int outputLength) {
    return source && sourceLength != 0 && outputLength >= 0 && (output || outputLength == 0);
}

// The converted text: with no output (size 0) it only counts; otherwise it stores each
// character whole while it fits and fails once one does not.
template <typename Unit>
struct Output {
    Unit* out;
    size_t size;
    size_t count = 0;
    bool overflow = false;

    void put(const Unit* units, size_t n) {
        if (size != 0 && !overflow) {
            if (count + n > size) {
                overflow = true;
                return;
            }
            std::memcpy(out + count, units, n * sizeof(Unit));
        }
        count += n;
    }
    void put(Unit unit) { put(&unit, 1); }

    // The function's result: the count, or 0 when the output was too small.
    int result() const { return overflow ? 0 : static_cast<int>(count); }
};

}  // namespace duz::codepage
