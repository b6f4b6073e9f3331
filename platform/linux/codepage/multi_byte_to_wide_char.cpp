// MultiByteToWideChar for the code pages of the stand-ins: those of tables and UTF-8.
#include "linux/codepage/conversion.h"
#include "linux/codepage/registry_text.h"

namespace {

// A lead byte takes the next byte as its trail unless the text ends there or the next byte is
// 0; then it stands alone, as on Windows. A pair that the code page leaves undefined stands for
// the code page's default character.
// The kernel's conversion instead (registryToWide) takes any byte after a lead byte, 0 too, and
// reads a lead byte that ends the text as U+0000.
void fromTable(const duz::codepage::CodePageTable& table, const unsigned char* source,
               size_t bytes, duz::codepage::Output<char16_t>& out, bool kernel = false) {
    for (size_t i = 0; i < bytes;) {
        if (table.asciiSame) {
            const size_t run = duz::codepage::asciiRun(source + i, bytes - i);
            out.putAscii(source + i, run);
            i += run;
            if (i == bytes) break;
        }
        const unsigned char byte = source[i++];
        if (!table.lead[byte]) {
            out.put(table.single[byte]);
        } else if (i < bytes && (kernel || source[i] != 0)) {
            out.put(source[i] ? table.pairs[byte][source[i]] : table.pairDefault);
            ++i;
        } else {
            out.put(kernel ? u'\0' : table.single[byte]);
        }
    }
}

// The number of continuation bytes that a byte above 0x7F announces: 1 for 0xC2 to 0xDF, 2 for
// 0xE0 to 0xEF, 3 for 0xF0 to 0xF4, 0 for any other.
size_t continuationsOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return 1;
    if (byte >= 0xE0 && byte <= 0xEF) return 2;
    if (byte >= 0xF0 && byte <= 0xF4) return 3;
    return 0;
}

// One character from the lead byte at source[i], as Wine decodes it: a sequence that the text
// ends before it is complete takes the rest of the text; otherwise the bytes are taken while
// they continue a well-formed sequence (no overlong form, surrogate or value above U+10FFFF),
// and an ill-formed start gives ~0 for U+FFFD.
char32_t decodeUtf8(const unsigned char* source, size_t bytes, size_t& i) {
    const unsigned char lead = source[i++];
    const size_t length = continuationsOf(lead);
    if (length == 0) return ~char32_t{0};
    if (bytes - i < length) {
        i = bytes;
        return ~char32_t{0};
    }
    char32_t c = lead & (0x3Fu >> length);
    for (size_t k = 0; k < length; ++k) {
        const unsigned bits = source[i] ^ 0x80u;
        if (bits >= 0x40) return ~char32_t{0};
        c = (c << 6) | bits;
        const size_t left = length - k - 1;  // continuation bytes still to come
        if (left == 2 && c < 0x10) {
            ++i;
            return ~char32_t{0};
        }
        if (left == 1) {
            if (c >= (0x110000 >> 6)) return ~char32_t{0};
            ++i;
            if (c < 0x20 || (c >= (0xD800 >> 6) && c <= (0xDFFF >> 6))) return ~char32_t{0};
            continue;
        }
        ++i;
    }
    return c;
}

// Each ill-formed part becomes one U+FFFD.
void fromUtf8(const unsigned char* source, size_t bytes, duz::codepage::Output<char16_t>& out) {
    size_t i = 0;
    while (i < bytes) {
        const size_t run = duz::codepage::asciiRun(source + i, bytes - i);
        out.putAscii(source + i, run);
        i += run;
        if (i == bytes) break;
        const char32_t c = decodeUtf8(source, bytes, i);
        if (c >= 0x110000) {
            out.put(u'\uFFFD');
        } else if (c >= 0x10000) {
            const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                      static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            out.put(pair, 2);
        } else {
            out.put(static_cast<char16_t>(c));
        }
    }
}

}  // namespace

namespace duz::codepage {

size_t registryToWide(const char* text, size_t bytes, char16_t* output, size_t size) {
    const Resolved page = resolve(CP_ACP);
    const auto* source = reinterpret_cast<const unsigned char*>(text);
    Output<char16_t> out{output, output ? size : 0};
    if (page.charset == Charset::table)
        fromTable(*page.table, source, bytes, out, true);
    else
        fromUtf8(source, bytes, out);
    return out.count;
}

}  // namespace duz::codepage

namespace duz::target {

// MB_PRECOMPOSED is the only flag; these code pages have nothing to compose.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceLength, LPWSTR output,
                        int outputLength) {
    const duz::codepage::Resolved page = duz::codepage::resolve(codePage);
    if (page.charset == duz::codepage::Charset::unknown || (flags & ~DWORD{MB_PRECOMPOSED}) != 0 ||
        !duz::codepage::argumentsValid(source, sourceLength, output, outputLength))
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    const size_t length = duz::codepage::sourceUnits(bytes, sourceLength);
    duz::codepage::Output<char16_t> out{output, static_cast<size_t>(outputLength)};
    if (page.charset == duz::codepage::Charset::table)
        fromTable(*page.table, bytes, length, out);
    else
        fromUtf8(bytes, length, out);
    return out.result();
}

}  // namespace duz::target
