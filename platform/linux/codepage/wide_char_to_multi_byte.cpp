// WideCharToMultiByte for the code pages of the stand-ins: those of tables and UTF-8.
#include "linux/codepage/conversion.h"

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xE000; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Each unit on its own, surrogates included, as Windows does for a code page of tables (a
// surrogate pair becomes two default characters): its byte or pair of bytes, or for a unit
// the code page lacks "?" or the caller's default character (one byte, or a lead and trail).
void toTable(const duz::codepage::CodePageTable& table, const char16_t* source, size_t units,
             duz::codepage::Output<char>& out, LPCCH defaultChar, LPBOOL usedDefault) {
    bool defaulted = false;
    for (size_t i = 0; i < units; ++i) {
        if (table.asciiSame) {
            const size_t run = duz::codepage::asciiRun(source + i, units - i);
            out.putEach(source + i, run);
            i += run;
            if (i == units) break;
        }
        uint16_t code = table.fromWide[source[i]];
        if (usesDefault(table, source[i])) {
            defaulted = true;
            if (defaultChar) {
                const auto first = static_cast<unsigned char>(defaultChar[0]);
                code = table.lead[first] && defaultChar[1]
                           ? static_cast<uint16_t>(
                                 (first << 8) | static_cast<unsigned char>(defaultChar[1]))
                           : first;
            }
        }
        if (code > 0xFF) {
            const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            out.put(pair, 2);
        } else {
            out.put(static_cast<char>(code));
        }
    }
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
}

// A lone surrogate becomes U+FFFD, which Wine counts as a use of the default character.
void toUtf8(const char16_t* source, size_t units, duz::codepage::Output<char>& out,
            LPBOOL usedDefault) {
    bool defaulted = false;
    for (size_t i = 0; i < units; ++i) {
        const size_t run = duz::codepage::asciiRun(source + i, units - i);
        out.putEach(source + i, run);
        i += run;
        if (i == units) break;
        char32_t c = source[i];
        if (isHighSurrogate(source[i]) && i + 1 < units && isLowSurrogate(source[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (source[i + 1] - 0xDC00u);
            ++i;
        } else if (isSurrogate(source[i])) {
            c = 0xFFFD;
            defaulted = true;
        }
        char bytes[4];
        size_t n;
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (c >> 18));
            bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        out.put(bytes, n);
    }
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
}

}  // namespace

namespace duz::target {

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceLength, LPSTR output,
                        int outputLength, LPCCH defaultChar, LPBOOL usedDefault) {
    const duz::codepage::Resolved page = duz::codepage::resolve(codePage);
    if (page.charset == duz::codepage::Charset::unknown || flags != 0 ||
        !duz::codepage::argumentsValid(source, sourceLength, output, outputLength))
        return 0;
    const size_t units = duz::codepage::sourceUnits(source, sourceLength);
    duz::codepage::Output<char> out{output, static_cast<size_t>(outputLength)};
    if (page.charset == duz::codepage::Charset::table)
        toTable(*page.table, source, units, out, defaultChar, usedDefault);
    else
        toUtf8(source, units, out, usedDefault);
    return out.result();
}

}  // namespace duz::target
