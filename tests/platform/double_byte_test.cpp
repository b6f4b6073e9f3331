// The conversions of the double-byte code pages and of UTF-8 where text is not simple: a lead
// byte without its trail, undefined bytes and pairs, the areas Windows gives to user-defined
// characters, best fit, and ill-formed UTF-8. The code pages are named outright, so the same
// cases run on both targets whatever the ANSI code page.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "os.h"

namespace {

// Converts twice, first with no buffer to ask for the size and then into the buffer, and expects
// both calls to agree. The explicit length keeps zero bytes inside the text and adds no terminator
// to the result. A conversion that returns 0 gives an empty vector. Each case must fit in 32
// units.
std::vector<unsigned> toUnits(UINT codePage, const std::string& bytes) {
    WCHAR out[32];
    const int length = static_cast<int>(bytes.size());
    const int needed = os::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    const int n = os::MultiByteToWideChar(codePage, 0, bytes.data(), length, out, 32);
    EXPECT_EQ(needed, n);
    return std::vector<unsigned>(out, out + (n > 0 ? n : 0));
}

struct Converted {
    std::string bytes;
    BOOL usedDefault;
};

// The counterpart of toUnits, with the same two calls and the same demand that their counts agree.
// Output is limited to 32 bytes.
Converted toBytes(UINT codePage, std::u16string text) {
    char out[32];
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison with
    // either expected value.
    BOOL usedDefault = 2;
    // The cast relies on WCHAR being 16 bits wide, as char16_t is.
    const auto* units = reinterpret_cast<LPCWCH>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed =
        os::WideCharToMultiByte(codePage, 0, units, length, nullptr, 0, nullptr, nullptr);
    // Only this call is given the flag, so the value returned belongs to the conversion that wrote
    // the bytes.
    const int n = os::WideCharToMultiByte(codePage, 0, units, length, out, sizeof out, nullptr,
                                          &usedDefault);
    EXPECT_EQ(needed, n);
    return {std::string(out, static_cast<size_t>(n > 0 ? n : 0)), usedDefault};
}

// The first conversions of a process in a code page come from many threads at once; each
// gets the whole table (on Linux, taken from iconv at first use).
TEST(DoubleByteConversion, FirstUseFromManyThreads) {
    const UINT pages[] = {950, 949, 936, 932};
    // The ideograph takes two bytes and the question mark one. The middle letter takes one byte as
    // "e" in 932 and two in 936, so a good result has four or five bytes but always reads back as
    // three units.
    const std::u16string text = u"\u4e00\u00e9?";
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Every thread takes the pages in the same order, so that they meet on the first use
            // of each.
            for (const UINT page : pages) {
                char bytes[16];
                WCHAR back[16];
                const auto* units = reinterpret_cast<LPCWCH>(text.data());
                const int n = os::WideCharToMultiByte(page, 0, units, 3, bytes, sizeof bytes,
                                                      nullptr, nullptr);
                const int m = os::MultiByteToWideChar(page, 0, bytes, n, back, 16);
                // The ideograph is in every one of them and reads back; the rest is "e?" or
                // the letter itself.
                if (n < 4 || m != 3 || back[0] != 0x4E00 || back[2] != u'?') ++failures;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// A literal with a zero byte inside needs an explicit length, since std::string would otherwise
// stop at the zero.
struct ToWideCase {
    UINT codePage;
    std::string bytes;
    std::vector<unsigned> units;
    const char* what;
};

TEST(DoubleByteConversion, BytesToUnits) {
    // The user-defined areas are numbered on from one another. In 936 a lead byte has 94
    // characters there, so AA to AF fill 6 * 94 = 564 (0x234) places and F8 A1 becomes U+E234. For
    // the surrogate pair, U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and lower
    // ten DE00.
    const ToWideCase cases[] = {
        {932, "\x93\xfa\x96\x7b\x8c\xea", {0x65E5, 0x672C, 0x8A9E}, "Japanese text"},
        {932, "a\xb1", {0x61, 0xFF71}, "halfwidth katakana, one byte"},
        {932, "\x82", {0x30FB}, "a lead byte that ends the text: the default character"},
        {932, std::string("\x82\0A", 3), {0x30FB, 0x0000, 0x41}, "a lead byte before a zero"},
        {932, "\x81\x7f", {0x30FB}, "an undefined pair: one default character"},
        {932, "\x80\xa0\xfd", {0x0080, 0xF8F0, 0xF8F1}, "bytes that only Windows defines"},
        {932, "\xf0\x40", {0xE000}, "the first user-defined character"},
        {936, "\xc4\xe3", {0x4F60}, "Chinese text"},
        {936, "\x80\xff", {0x20AC, 0xF8F5}, "the euro sign and the last byte"},
        {936, "\x82", {0x3F}, "a lead byte that ends the text"},
        {936, "\xaa\xa1\xf8\xa1\xa1\x40", {0xE000, 0xE234, 0xE4C6}, "user-defined areas"},
        {936, "\xa2\xab", {0xE766}, "a pair left to the private use area"},
        {949, "\xc7\xd1", {0xD55C}, "Korean text"},
        {949, "\xc9\xa1\xfe\xa1", {0xE000, 0xE05E}, "user-defined areas"},
        {950, "\xa4\xa4", {0x4E2D}, "Chinese text"},
        {950, "\xfa\x40\x8e\x40\x81\x40", {0xE000, 0xE311, 0xEEB8}, "user-defined areas"},
        {CP_UTF8, "\xe3\x81", {0xFFFD}, "a sequence the text ends: one U+FFFD for the rest"},
        {CP_UTF8, "\xe1\x41", {0xFFFD}, "the rest taken even when it is ASCII"},
        {CP_UTF8, "\xc3\x41", {0xFFFD, 0x41}, "a two-byte start before ASCII"},
        {CP_UTF8, "\xe0\x80\x80", {0xFFFD, 0xFFFD}, "an overlong form"},
        {CP_UTF8, "\xed\xa0\x80", {0xFFFD, 0xFFFD}, "an encoded surrogate"},
        {CP_UTF8, "\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}, "beyond U+10FFFF"},
        {CP_UTF8, "\xf0\x9f\x98\x80", {0xD83D, 0xDE00}, "four bytes: a surrogate pair"},
    };
    for (const ToWideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.what);
        EXPECT_EQ(toUnits(c.codePage, c.bytes), c.units);
    }
}

// The flag is expected separately because the bytes alone do not tell a default character from a
// best fit, which also loses the original letter but leaves the flag FALSE.
struct ToBytesCase {
    UINT codePage;
    std::u16string text;
    std::string bytes;
    BOOL usedDefault;
    const char* what;
};

TEST(DoubleByteConversion, UnitsToBytes) {
    const ToBytesCase cases[] = {
        {932, u"\u65e5\u672c", "\x93\xfa\x96\x7b", FALSE, "Japanese text"},
        {932, u"\u00e9\u00c0", "eA", FALSE, "Latin-1 letters by best fit"},
        {932, u"\u0100", "?", TRUE, "a letter beyond Latin-1: the default character"},
        {932, u"\uac00", "?", TRUE, "Hangul"},
        {932, std::u16string{0xD83D, 0xDE00}, "??", TRUE, "a surrogate pair, unit by unit"},
        {932, u"\u0080\uf8f0", "\x80\xa0", FALSE, "the bytes that only Windows defines"},
        {936, u"\u00e9", "\xa8\xa6", FALSE, "a Latin-1 letter that 936 has"},
        {936, u"\u00c2", "?", TRUE, "one it lacks: no best fit in 936"},
        {936, u"\ue000\ue766", "\xaa\xa1\xa2\xab", FALSE, "the private use area"},
        {949, u"\ud55c", "\xc7\xd1", FALSE, "Korean text"},
        {950, u"\uf900", "\xb0\x5a", FALSE, "a compatibility ideograph by best fit"},
        {950, u"\u2550", "\xf9\xf9", FALSE, "the pair Windows converts back to"},
        {CP_UTF8, u"\u00e9\u4e00", "\xc3\xa9\xe4\xb8\x80", FALSE, "two and three bytes"},
        {CP_UTF8, std::u16string{0xD800}, "\xef\xbf\xbd", TRUE,
         "a lone surrogate: U+FFFD, counted as a default character"},
    };
    for (const ToBytesCase& c : cases) {
        // The trace identifies the row, since a failed EXPECT lets the loop go on to the remaining
        // cases.
        SCOPED_TRACE(std::to_string(c.codePage) + ": " + c.what);
        const Converted converted = toBytes(c.codePage, c.text);
        EXPECT_EQ(converted.bytes, c.bytes);
        EXPECT_EQ(converted.usedDefault, c.usedDefault);
    }
}

}  // namespace
