// WideCharToMultiByte for the code pages of the stand-ins: those of tables and UTF-8.
#include "linux/codepage/conversion.h"
#include "linux/codepage/registry_text.h"

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xE000; }
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Each unit on its own, surrogates included, as Windows does for a code page of tables (a
// surrogate pair becomes two default characters): its byte or pair of bytes, or for a unit
// the code page lacks "?" or the caller's default character (one byte, or a lead and trail).
void toTable(const duz::codepage::CodePageTable& table, const duz::codepage::WideText& source,
             duz::codepage::Output<char>& out, LPCCH defaultChar, LPBOOL usedDefault) {
    const size_t units = source.units;
    bool defaulted = false;
    for (size_t i = 0; i < units; ++i) {
        if (table.asciiSame) {
            const size_t run = duz::codepage::asciiRun(source.from(i));
            out.putAscii(source.from(i), run);
            i += run;
            if (i == units) break;
        }
        const char16_t unit = source[i];
        uint16_t code = table.fromWide[unit];
        if (usesDefault(table, unit)) {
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
void toUtf8(const duz::codepage::WideText& source, duz::codepage::Output<char>& out,
            LPBOOL usedDefault) {
    const size_t units = source.units;
    bool defaulted = false;
    for (size_t i = 0; i < units; ++i) {
        const size_t run = duz::codepage::asciiRun(source.from(i));
        out.putAscii(source.from(i), run);
        i += run;
        if (i == units) break;
        const char16_t unit = source[i];
        char32_t c = unit;
        if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(source[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (source[i + 1] - 0xDC00u);
            ++i;
        } else if (isSurrogate(unit)) {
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

// The text in the code page: every byte counted, those that fit stored.
void convert(const duz::codepage::Resolved& page, const duz::codepage::WideText& source,
             duz::codepage::Output<char>& out, LPCCH defaultChar, LPBOOL usedDefault) {
    if (page.charset == duz::codepage::Charset::table)
        toTable(*page.table, source, out, defaultChar, usedDefault);
    else
        toUtf8(source, out, usedDefault);
}

}  // namespace

namespace duz::codepage {

size_t registryToAnsi(const void* units, size_t count, char* output, size_t size) {
    const Resolved page = resolve(CP_ACP);
    const WideText text{static_cast<const unsigned char*>(units), count};
    // A unit gives at most two bytes in a code page of tables and three in UTF-8: an output
    // with room for that many takes the text in one pass, any other is measured first, so
    // that it is written only when the whole text fits.
    const size_t most = count * (page.charset == Charset::table ? 2 : 3);
    if (!output || size < most) {
        Output<char> measured{nullptr, 0};
        convert(page, text, measured, nullptr, nullptr);
        if (!output || measured.count > size) return measured.count;
    }
    Output<char> out{output, size};
    convert(page, text, out, nullptr, nullptr);
    return out.count;
}

void registryToAnsiCut(const void* units, size_t count, char* output, size_t size) {
    Output<char> out{output, size};
    convert(resolve(CP_ACP), WideText{static_cast<const unsigned char*>(units), count}, out,
            nullptr, nullptr);
}

}  // namespace duz::codepage

namespace duz::target {

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceLength, LPSTR output,
                        int outputLength, LPCCH defaultChar, LPBOOL usedDefault) {
    const duz::codepage::Resolved page = duz::codepage::resolve(codePage);
    if (page.charset == duz::codepage::Charset::unknown || flags != 0 ||
        !duz::codepage::argumentsValid(source, sourceLength, output, outputLength))
        return 0;
    const duz::codepage::WideText text{reinterpret_cast<const unsigned char*>(source),
                                       duz::codepage::sourceUnits(source, sourceLength)};
    duz::codepage::Output<char> out{output, static_cast<size_t>(outputLength)};
    convert(page, text, out, defaultChar, usedDefault);
    return out.result();
}

}  // namespace duz::target
