// MultiByteToWideChar for code page 1252 (the ANSI code page) and UTF-8.
#include "linux/codepage/conversion.h"
#include "linux/codepage/cp1252.h"

namespace {

void fromAnsi(const unsigned char* source, size_t bytes, codepage::Output<char16_t>& out) {
    for (size_t i = 0; i < bytes; ++i) out.put(cp1252::toWide(source[i]));
}

// The length of the sequence that a lead byte starts and the range its second byte must lie
// in, which rules out overlong forms, surrogates and values above U+10FFFF; 0 for a byte
// that cannot start one.
struct Lead {
    size_t length;
    unsigned char secondLow, secondHigh;
};

Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Each ill-formed part (a byte that starts nothing, or the longest start of a sequence that
// breaks off) becomes one U+FFFD, as Windows does.
void fromUtf8(const unsigned char* source, size_t bytes, codepage::Output<char16_t>& out) {
    size_t i = 0;
    while (i < bytes) {
        if (source[i] < 0x80) {
            out.put(source[i++]);
            continue;
        }
        const Lead lead = leadOf(source[i]);
        if (lead.length == 0) {
            out.put(u'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = source[i] & (0xFFu >> (lead.length + 1));
        size_t taken = 1;
        for (; taken < lead.length && i + taken < bytes; ++taken) {
            const unsigned char next = source[i + taken];
            const unsigned char low = taken == 1 ? lead.secondLow : 0x80;
            const unsigned char high = taken == 1 ? lead.secondHigh : 0xBF;
            if (next < low || next > high) break;
            c = (c << 6) | (next & 0x3Fu);
        }
        i += taken;
        if (taken < lead.length) {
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

namespace target {

// MB_PRECOMPOSED is the only flag; 1252 and UTF-8 have nothing to compose.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceLength, LPWSTR output,
                        int outputLength) {
    const codepage::Charset charset = codepage::charsetOf(codePage);
    if (charset == codepage::Charset::unknown || (flags & ~DWORD{MB_PRECOMPOSED}) != 0 ||
        !codepage::argumentsValid(source, sourceLength, output, outputLength))
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    const size_t length = codepage::sourceUnits(bytes, sourceLength);
    codepage::Output<char16_t> out{output, static_cast<size_t>(outputLength)};
    if (charset == codepage::Charset::ansi)
        fromAnsi(bytes, length, out);
    else
        fromUtf8(bytes, length, out);
    return out.result();
}

}  // namespace target
