// The code-page conversions: 1252, exact for all its characters, with the best-fit and default
// characters for the others, as the ANSI code page when the run is in 1252 and by number in
// every run; the ANSI code page's own text; and UTF-8; with the Windows rules for lengths,
// size queries and outputs that are too small.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "code_page.h"
#include "os.h"
#include "sentinels.h"

namespace {

using Wide = std::basic_string<WCHAR>;


// Pads to at least four digits, so 0x80 gives "U+0080". Sixteen characters hold even a full 32-bit
// value of eight digits with its prefix and terminator.
std::string unitName(unsigned unit) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unit);
    return name;
}

// The bytes of a wide text in the ANSI code page, converted without terminator.
std::string toAnsi(const Wide& text, UINT codePage = CP_ACP) {
    // The explicit length makes a zero unit ordinary text and keeps a terminator out of the
    // result.
    const int length = static_cast<int>(text.size());
    const int needed =
        os::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // The buffer has exactly the size that the query gave, filled with the guard character, so a
    // unit that the second call failed to store stays visible in the result.
    std::string out(static_cast<size_t>(needed), GUARD_CHAR);
    const int written = os::WideCharToMultiByte(codePage, 0, text.data(), length, out.data(),
                                                needed, nullptr, nullptr);
    // The size query and the real conversion must agree. Callers thus check this rule on whatever
    // text they convert.
    EXPECT_EQ(written, needed);
    return out;
}

// The reverse of toAnsi, with the same two calls: a size query, then a conversion into a buffer of
// exactly that size, whose counts must be equal.
Wide toWide(const std::string& text, UINT codePage = CP_ACP) {
    const int length = static_cast<int>(text.size());
    const int needed =
        os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.data(), length, nullptr, 0);
    Wide out(static_cast<size_t>(needed), static_cast<WCHAR>(GUARD_UNIT));
    const int written =
        os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.data(), length, out.data(), needed);
    EXPECT_EQ(written, needed);
    return out;
}

// Takes UTF-16 code units, not characters: a supplementary character needs both its surrogates,
// and a surrogate may stand alone, as the tests for broken text need.
Wide units(std::initializer_list<unsigned> values) {
    Wide out;
    for (unsigned v : values) out.push_back(static_cast<WCHAR>(v));
    return out;
}

// The characters of the bytes 0x80 to 0x9F in code page 1252; every other byte is the
// character of its own number.
constexpr unsigned kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x80 takes entry 0, U+20AC, and 0x9F takes entry 31, U+0178. Bytes outside that range, such
// as 0xE9, keep their own number.
unsigned characterOf(unsigned byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : byte;
}

// Code page 1252 by number, and as CP_ACP when the run is in 1252.
std::vector<UINT> codePages1252() {
    // CP_ACP means whatever page the run is in, so the expectations for 1252 hold for it only in a
    // run in 1252. The page by its number is tested in all runs.
    if (ansiCodePage() == 1252) return {CP_ACP, 1252};
    return {1252};
}

// Keeps CP_ACP apart from 1252 in failure traces, where both may have been tried in the same run.
std::string pageName(UINT codePage) {
    return codePage == CP_ACP ? "CP_ACP" : "code page " + std::to_string(codePage);
}

// The test command runs the Windows tests once per code page and says which in
// DUZ_WINE_CODEPAGE; a locale or manifest that Wine did not take would leave the run in 1252.
TEST(CodePage, TheRunIsInTheCodePageItAskedFor) {
    // Without the variable there is nothing to compare with, so the test is skipped instead of
    // passing.
    const char* asked = std::getenv("DUZ_WINE_CODEPAGE");
    if (!asked) GTEST_SKIP() << "no code page asked for";
    EXPECT_EQ(ansiCodePage(), static_cast<UINT>(std::atoi(asked)));
}

// The text comes from a table for the run's own page, so this also covers runs outside 1252. The
// page is asserted first, because against another page's table both conversions would fail without
// saying why.
TEST(CodePage, TheAnsiCodePagesOwnTextConvertsAsItsTableHasIt) {
    const CodePageText& own = codePageText();
    SCOPED_TRACE(own.language);
    ASSERT_EQ(own.codePage, ansiCodePage());
    const Wide text(own.text.begin(), own.text.end());
    EXPECT_EQ(toAnsi(text), own.bytes);
    EXPECT_TRUE(toWide(own.bytes) == text);
}

// Runs of ASCII longer than a machine word before, after and between other characters: each
// part converts as it does alone, wherever the other character falls.
TEST(CodePage, AsciiAroundOtherCharactersConvertsAsEachPartAlone) {
    // The expected results come from the same converters applied to the parts, so this test shows
    // that position does not matter, not that the parts themselves are right.
    const CodePageText& own = codePageText();
    // Twenty-six characters: at most positions there is ASCII on both sides of the inserted text,
    // in runs of changing length, so its start falls at every offset within a word.
    const std::string ascii = "Software\\Duz64Izu221 Bench";
    const Wide asciiWide(ascii.begin(), ascii.end());
    const Wide others[] = {Wide(own.text.begin(), own.text.end()),
                           Wide(own.foreign.begin(), own.foreign.end()), units({0xD800})};
    // The bound is inclusive so that the other text also goes after the last character: 27
    // positions, from 0 to 26.
    for (size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE("at " + std::to_string(at));
        for (const Wide& other : others) {
            Wide text = asciiWide;
            text.insert(at, other);
            // At position 8 this is "Software", then the converted other text, then the rest from
            // the backslash on.
            EXPECT_EQ(toAnsi(text), ascii.substr(0, at) + toAnsi(other) + ascii.substr(at));
        }
        std::string bytes = ascii;
        bytes.insert(at, own.bytes);
        Wide expected = asciiWide;
        expected.insert(at, toWide(own.bytes));
        EXPECT_TRUE(toWide(bytes) == expected);
    }
}

TEST(CodePage, EveryAnsiCharacterConvertsExactlyBothWays) {
    for (UINT codePage : codePages1252()) {
        // Byte 0 is included because the helpers pass explicit lengths, so a zero converts like
        // any other byte instead of ending the text.
        for (unsigned byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE("code page " + std::to_string(codePage) + ", byte " +
                         std::to_string(byte));
            const std::string ansi(1, static_cast<char>(byte));
            const Wide wide = toWide(ansi, codePage);
            ASSERT_EQ(wide.size(), 1u);
            // Byte 0x80 must give U+20AC and go back to 0x80. Byte 0x81 has no printable
            // character, yet gives U+0081 and returns as 0x81, so no byte is lost.
            EXPECT_EQ(static_cast<unsigned>(wide[0]), characterOf(byte));
            EXPECT_EQ(toAnsi(wide, codePage), ansi);
        }
    }
}

TEST(CodePage, AllAnsiCharactersRoundTripAsOneText) {
    std::string all;
    // Starts at 1, so the text has 255 bytes and byte b stands at index b - 1.
    for (unsigned byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    for (UINT codePage : codePages1252()) {
        SCOPED_TRACE(pageName(codePage));
        const Wide wide = toWide(all, codePage);
        ASSERT_EQ(wide.size(), all.size());
        // A fixed value at one known place, index 0x7F for byte 0x80, since a round trip alone
        // would also pass if both directions shared the same wrong mapping.
        EXPECT_EQ(static_cast<unsigned>(wide[0x80 - 1]), 0x20ACu);
        EXPECT_EQ(toAnsi(wide, codePage), all);
    }
}

TEST(CodePage, OtherCharactersBecomeTheirBaseLetterOrTheDefaultCharacter) {
    struct Case {
        unsigned unit;
        const char* ansi;
    };
    // Letters with a near relative in the page lose their accent or width instead of becoming "?".
    // U+0080 does not become byte 0x80, because that byte belongs to the euro sign.
    const Case cases[] = {
        {0x0100, "A"}, {0x0101, "a"}, {0x0102, "A"}, {0x0106, "C"}, {0x010D, "c"},
        {0x011B, "e"}, {0x0150, "O"}, {0x0179, "Z"}, {0xFF21, "A"},  // fullwidth A
        {0x2002, " "},                                               // en space
        {0x4E2D, "?"}, {0x4E00, "?"},                                // CJK ideographs
        {0xAC00, "?"},                                               // a Hangul syllable
        {0x0080, "?"}, {0x009F, "?"},  // C1 controls that 1252 has no byte for
        {0x0391, "?"},                 // Greek capital alpha
    };
    for (UINT codePage : codePages1252()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(pageName(codePage) + ", " + unitName(c.unit));
            EXPECT_EQ(toAnsi(units({c.unit}), codePage), c.ansi);
        }
    }
}

TEST(CodePage, SurrogatesBecomeTheDefaultCharacterUnitByUnit) {
    struct Case {
        const char* name;
        Wide text;
        const char* ansi;
    };
    // A pair gives two question marks, not one, since its halves are replaced separately. The
    // letters around a lone surrogate stay as they are.
    const Case cases[] = {
        {"a supplementary character", units({0xD83D, 0xDE00}), "??"},
        {"a lone high surrogate", units({'a', 0xD800, 'b'}), "a?b"},
        {"a lone low surrogate", units({0xDC00}), "?"},
    };
    for (UINT codePage : codePages1252()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(pageName(codePage) + ", " + c.name);
            EXPECT_EQ(toAnsi(c.text, codePage), c.ansi);
        }
    }
}

TEST(CodePage, AGivenDefaultCharacterReplacesWhatHasNoMappingAndIsReported) {
    // Three kinds of unit: one without any mapping, one with a best-fit letter, and a real
    // question mark, which must not be taken for a replacement.
    const Wide text = units({0x4E2D, 0x0100, '?'});
    for (UINT codePage : codePages1252()) {
        SCOPED_TRACE(pageName(codePage));
        char out[4] = {GUARD_CHAR, GUARD_CHAR, GUARD_CHAR, GUARD_CHAR};
        // Seven is neither TRUE nor FALSE, so a call that left the flag unwritten would fail the
        // check.
        BOOL usedDefault = 7;
        EXPECT_EQ(
            os::WideCharToMultiByte(codePage, 0, text.data(), 3, out, 4, "#", &usedDefault), 3);
        // Only the ideograph becomes "#". The fourth place keeps its guard: with an explicit
        // length no terminator is added, even where there is room.
        EXPECT_EQ(std::string(out, 4), std::string("#A?") + GUARD_CHAR);
        EXPECT_EQ(usedDefault, TRUE);

        usedDefault = 7;
        // Starting at the second unit leaves "A?" as the result. Neither a best-fit letter nor a
        // question mark from the source counts as use of the default character, so the flag must
        // be cleared.
        EXPECT_EQ(os::WideCharToMultiByte(codePage, 0, text.data() + 1, 2, out, 4, nullptr,
                                          &usedDefault),
                  2);
        EXPECT_EQ(usedDefault, FALSE);
    }
}

TEST(CodePage, MinusOneConvertsUpToAndWithTheTerminator) {
    for (UINT codePage : codePages1252()) {
        SCOPED_TRACE(pageName(codePage));
        // The "x" behind the zero must not be converted: the count is 3, for "a", the euro sign
        // and the terminator.
        const WCHAR wide[] = {'a', static_cast<WCHAR>(0x20AC), 0, 'x'};
        EXPECT_EQ(os::WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, nullptr, nullptr), 3);
        char ansi[5] = {GUARD_CHAR, GUARD_CHAR, GUARD_CHAR, GUARD_CHAR, GUARD_CHAR};
        ASSERT_EQ(os::WideCharToMultiByte(codePage, 0, wide, -1, ansi, 5, nullptr, nullptr), 3);
        // The length is given because the expected text contains a zero. The two guards after it
        // show that the call stopped at the terminator although the buffer had room.
        EXPECT_EQ(std::string(ansi, 5), std::string("a\x80\0", 3) + GUARD_CHAR + GUARD_CHAR);

        // The literal's own closing zero is the terminator here, so two characters give a count of
        // 3.
        const char bytes[] = "a\x80";
        EXPECT_EQ(os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, bytes, -1, nullptr, 0), 3);
        WCHAR back[4] = {static_cast<WCHAR>(GUARD_UNIT), static_cast<WCHAR>(GUARD_UNIT), static_cast<WCHAR>(GUARD_UNIT), static_cast<WCHAR>(GUARD_UNIT)};
        ASSERT_EQ(os::MultiByteToWideChar(codePage, MB_PRECOMPOSED, bytes, -1, back, 4), 3);
        EXPECT_EQ(Wide(back, 4), units({'a', 0x20AC, 0, GUARD_UNIT}));
    }
}

TEST(CodePage, ASizeQueryWritesNothing) {
    const Wide wide = units({'a', 'b', 'c'});
    // The buffers are real but shorter than the result, and the size passed is 0: the size alone
    // makes the call a query, which returns 3 and must leave both guards standing.
    char ansi[2] = {GUARD_CHAR, GUARD_CHAR};
    EXPECT_EQ(os::WideCharToMultiByte(CP_ACP, 0, wide.data(), 3, ansi, 0, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(ansi, 2), std::string(2, GUARD_CHAR));

    WCHAR back[2] = {static_cast<WCHAR>(GUARD_UNIT), static_cast<WCHAR>(GUARD_UNIT)};
    EXPECT_EQ(os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", 3, back, 0), 3);
    EXPECT_EQ(Wide(back, 2), Wide(2, static_cast<WCHAR>(GUARD_UNIT)));
}

TEST(CodePage, AnOutputTooSmallGivesZeroAndNothingPastItsEnd) {
    // A short text, and one longer than the runs of ASCII that are converted a word at a time.
    for (const std::string ansi : {"abc", "Software\\Duz64Izu221\\Bench"}) {
        const Wide wide(ansi.begin(), ansi.end());
        const int length = static_cast<int>(ansi.size());
        // Size 0 would be a query and the full length would succeed, so the loop covers the sizes
        // between: 1 and 2 for "abc".
        for (int size = 1; size < length; ++size) {
            SCOPED_TRACE(ansi + ", output size " + std::to_string(size));
            // The buffer is one longer than the whole text, so a call that ignored the size would
            // overwrite guards inside the buffer and be seen, without writing out of bounds.
            std::string out(ansi.size() + 1, GUARD_CHAR);
            EXPECT_EQ(os::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, out.data(), size,
                                              nullptr, nullptr),
                      0);
            // Checks from the given size on: for "abc" with size 2, the places 2 and 3. What a
            // failed call leaves before that point is not laid down here.
            EXPECT_EQ(out.substr(static_cast<size_t>(size)),
                      std::string(out.size() - static_cast<size_t>(size), GUARD_CHAR));

            Wide back(ansi.size() + 1, static_cast<WCHAR>(GUARD_UNIT));
            EXPECT_EQ(os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi.data(), length,
                                              back.data(), size),
                      0);
            EXPECT_TRUE(back.substr(static_cast<size_t>(size)) ==
                        Wide(back.size() - static_cast<size_t>(size),
                             static_cast<WCHAR>(GUARD_UNIT)));
        }
    }
}

TEST(CodePage, InvalidArgumentsGiveZero) {
    const Wide wide = units({'a'});
    char ansi[4];
    WCHAR back[4];
    {
        SCOPED_TRACE("empty source");
        // A source length of 0 is an error, unlike -1, which means text up to its terminator.
        EXPECT_EQ(os::WideCharToMultiByte(CP_ACP, 0, wide.data(), 0, ansi, 4, nullptr, nullptr), 0);
        EXPECT_EQ(os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "a", 0, back, 4), 0);
    }
    {
        SCOPED_TRACE("negative output size");
        // A negative output size is refused, where 0 would have asked for the needed size.
        EXPECT_EQ(os::WideCharToMultiByte(CP_ACP, 0, wide.data(), 1, ansi, -1, nullptr, nullptr),
                  0);
        EXPECT_EQ(os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "a", 1, back, -1), 0);
    }
    {
        SCOPED_TRACE("unknown code page");
        EXPECT_EQ(os::WideCharToMultiByte(1234, 0, wide.data(), 1, ansi, 4, nullptr, nullptr), 0);
        EXPECT_EQ(os::MultiByteToWideChar(1234, 0, "a", 1, back, 4), 0);
    }
    {
        SCOPED_TRACE("undefined flag");
        EXPECT_EQ(os::MultiByteToWideChar(CP_ACP, 0x10, "a", 1, back, 4), 0);
    }
}

TEST(CodePage, Utf8TakesOneToFourBytesPerCharacter) {
    struct Case {
        const char* name;
        Wide wide;
        std::string utf8;
    };
    // The pair stands for U+1F600: 0x10000 + 0x3D * 0x400 + 0x200. It has to become one sequence
    // of four bytes, not three bytes for each half.
    const Case cases[] = {
        {"ASCII", units({'a'}), "a"},
        {"two bytes", units({0x00E9}), "\xC3\xA9"},
        {"three bytes from one unit", units({0x20AC}), "\xE2\x82\xAC"},
        {"four bytes from a surrogate pair", units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
        {"a CJK ideograph", units({0x4E2D}), "\xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toAnsi(c.wide, CP_UTF8), c.utf8);
        EXPECT_EQ(toWide(c.utf8, CP_UTF8), c.wide);
    }
}

TEST(CodePage, Utf8ReplacesWhatIsNotWellFormed) {
    // Each lone surrogate becomes EF BF BD, the UTF-8 form of U+FFFD. The literal is split before
    // "b", which would otherwise be read as another digit of the escape \xBD.
    EXPECT_EQ(toAnsi(units({'a', 0xD800, 'b', 0xDC00}), CP_UTF8),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // A byte that starts nothing and a sequence that breaks off each become one U+FFFD.
    EXPECT_EQ(toWide("a\xC3(b\xE2\x82"
                     "c\xFF",
                     CP_UTF8),
              units({'a', 0xFFFD, '(', 'b', 0xFFFD, 'c', 0xFFFD}));
}

TEST(CodePage, Utf8StoresOnlyWholeCharacters) {
    const Wide euro = units({0x20AC});
    char out[4] = {GUARD_CHAR, GUARD_CHAR, GUARD_CHAR, GUARD_CHAR};
    // The euro sign needs three bytes and two are offered, so the call fails instead of reporting
    // part of a character. Nothing may be written past the two.
    EXPECT_EQ(os::WideCharToMultiByte(CP_UTF8, 0, euro.data(), 1, out, 2, nullptr, nullptr), 0);
    EXPECT_EQ(std::string(out + 2, 2), std::string(2, GUARD_CHAR));
    // With three bytes the character fits exactly, and the fourth place still holds its guard.
    EXPECT_EQ(os::WideCharToMultiByte(CP_UTF8, 0, euro.data(), 1, out, 3, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(out, 4), std::string("\xE2\x82\xAC") + GUARD_CHAR);
}

}  // namespace
