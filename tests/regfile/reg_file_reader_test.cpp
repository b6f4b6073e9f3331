// The shared reader of registry files on its own: what it hands its receiver for each construct,
// where the in-place results lie, a receiver that stops, and the decoding's bounds. The same
// program runs on Linux and under Wine, as the reader is carried by both targets' code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reg_file_reader.h"

using duz::regfile::Change;
using duz::regfile::Outcome;
using duz::regfile::Problem;

namespace {

// Every byte as the character of the same number, so a test can tell the decoder was used.
size_t decodeLatin1(const BYTE* bytes, size_t size, char16_t* text) {
    // BYTE is unsigned, so nothing is sign-extended: 0xE9 becomes the unit 0x00E9. One unit per
    // byte also stays within the room decodeText is given.
    for (size_t i = 0; i < size; ++i) text[i] = bytes[i];
    return size;
}

// Units from 0x80 up print as '?', which keeps the expected texts plain ASCII; two strings that
// differ only in such units look the same here.
std::string ascii(const char16_t* units, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
    return out;
}

// Two lowercase digits a byte, joined by commas; a size of 0 gives the empty string.
std::string hex(const BYTE* data, size_t size) {
    std::string out;
    // Room for the longest piece: a comma, two digits and the terminating zero.
    char digits[4];
    for (size_t i = 0; i < size; ++i) {
        // The comma goes before every byte but the first, so none trails: 0x41, 0x00 gives 41,00.
        std::snprintf(digits, sizeof digits, i ? ",%02x" : "%02x", data[i]);
        out += digits;
    }
    return out;
}

// One line per change: kind, then the key's root and path or the value's name, type, data and
// whether its text is wide.
std::string describe(const Change& change) {
    // Each kind prints only the fields named for it, so no test depends on what the reader leaves
    // in the others.
    switch (change.kind) {
    case Change::createKey:
    case Change::deleteKey:
        return std::string(change.kind == Change::createKey ? "key " : "-key ") +
               std::to_string(change.root) + " [" + ascii(change.path, change.pathLength) + "]";
    case Change::deleteValue:
        return "-value \"" + ascii(change.name, change.nameLength) + "\"";
    case Change::setValue:
        return "value \"" + ascii(change.name, change.nameLength) + "\" " +
               std::to_string(change.type) + " " + hex(change.data, change.size) +
               (change.wideText ? " wide" : " ansi");
    }
    // Reached only by a kind outside the enumerators above; no expected list holds this text, so
    // such a change fails its comparison.
    return "?";
}

struct Recorder {
    std::vector<std::string> seen;
    // The number of changes after which record asks for a stop; the default is out of reach for
    // these tests.
    size_t stopAfter = SIZE_MAX;
};

// The change is stored before the limit is tested, so the one that reaches it is kept: with
// stopAfter at 2, the second call returns false and seen holds two. The descriptions are strings
// of their own, so nothing in seen points into the text buffer that readBytes frees on return.
bool record(void* context, const Change& change) {
    auto* recorder = static_cast<Recorder*>(context);
    recorder->seen.push_back(describe(change));
    return recorder->seen.size() < recorder->stopAfter;
}

struct Read {
    bool decoded = false;
    // Starts as badText because readText is not called after a refused decoding; such a Read then
    // cannot pass for a finished reading.
    Outcome outcome = Outcome::badText;
    Problem problem;
    std::vector<std::string> seen;
};

// Decodes and reads the bytes with a guard unit behind the room the decoder is given.
Read readBytes(const std::string& bytes, size_t stopAfter = SIZE_MAX) {
    // One unit for each input byte, and the guard at index bytes.size(). With empty input the
    // guard is the only element, so text.back() is still valid.
    std::vector<char16_t> text(bytes.size() + 1, u'\xBDBD');
    size_t length = 0;
    Read read;
    Recorder recorder;
    recorder.stopAfter = stopAfter;
    // The size goes in as bytes and length comes back as units, which differ for UTF-16 input;
    // only length may be used for the reading below.
    read.decoded = duz::regfile::decodeText(reinterpret_cast<const BYTE*>(bytes.data()),
                                            bytes.size(), decodeLatin1, text.data(), &length,
                                            &read.problem);
    // Checked before the reading, which works in the same buffer, so that a changed guard can only
    // be the decoding's doing.
    EXPECT_EQ(text.back(), u'\xBDBD') << "the decoding wrote past its room";
    if (read.decoded)
        read.outcome = duz::regfile::readText(text.data(), length, record, &recorder, &read.problem);
    // Taken whatever the outcome, so tests can see the changes handed over before a stop or a bad
    // line.
    read.seen = recorder.seen;
    return read;
}

// Puts a zero high byte behind each character, little-endian, which is right for ASCII only: "A"
// gives FF FE 41 00.
std::string utf16File(const std::string& asciiText) {
    std::string bytes = "\xFF\xFE";
    for (char c : asciiText) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

const char kV5[] = "Windows Registry Editor Version 5.00\r\n";
const char kV4[] = "REGEDIT4\r\n";

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> seen;
};

// Whole lists are compared, so a missing, extra or reordered change fails too.
TEST(RegFileReader, HandsEachConstructToTheReceiverAsItLiesInTheFile) {
    // Numbers are stored low byte first and hex digits may be of either case: dword:0102ABcd gives
    // cd,ab,02,01. Quoted text gains a terminating zero unit, so an empty string still has the
    // data 00,00. Of these rows only the hex(7) data under REGEDIT4 is expected as ansi; plain hex
    // data there stays wide.
    const std::vector<Case> cases = {
        {"a key and a string, in UTF-16",
         utf16File(std::string(kV5) + "[HKEY_CURRENT_USER\\Software\\A]\r\n\"s\"=\"hi\"\r\n"),
         {"key 1 [Software\\A]", "value \"s\" 1 68,00,69,00,00,00 wide"}},
        {"escapes in the name and the text, a dword and a deletion",
         std::string(kV5) + "[HKEY_LOCAL_MACHINE\\K]\n\"q\\\"n\\\\\"=\"a\\\\\"\n"
                            "\"d\"=dword:0102ABcd\n\"gone\"=-\n@=\"\"\n",
         {"key 2 [K]", "value \"q\"n\\\" 1 61,00,5c,00,00,00 wide", "value \"d\" 4 cd,ab,02,01 wide",
          "-value \"gone\"", "value \"\" 1 00,00 wide"}},
        {"the roots themselves, created and deleted",
         std::string(kV5) + "[hkey_current_config]\n[-HKEY_CURRENT_USER]\n[-HKEY_USERS\\.Default\\X]\n",
         {"key 5 []", "-key 1 []", "-key 3 [.Default\\X]"}},
        {"string-typed hex data: UTF-16LE in version 5",
         std::string(kV5) + "[HKEY_CLASSES_ROOT\\C]\n\"e\"=hex(2):41,00,00,00\n",
         {"key 0 [C]", "value \"e\" 2 41,00,00,00 wide"}},
        {"string-typed hex data: the ANSI code page in REGEDIT4, but quoted strings are wide",
         std::string(kV4) + "[HKEY_CLASSES_ROOT\\C]\n\"m\"=hex(7):41,00,00\n\"s\"=\"\xE9\"\n"
                            "\"b\"=hex:41\n",
         {"key 0 [C]", "value \"m\" 7 41,00,00 ansi", "value \"s\" 1 e9,00,00,00 wide",
          "value \"b\" 3 41 wide"}},
        {"single-digit hex bytes over continued lines, the tightest packing in place",
         std::string(kV5) + "[HKEY_USERS\\U]\n\"t\"=hex(0):1,2,\\\n  3,a,\\\n  b\n",
         {"key 3 [U]", "value \"t\" 0 01,02,03,0a,0b wide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readBytes(c.bytes);
        // Ends the whole test, leaving later cases unrun, while the two checks below let the loop
        // go on.
        ASSERT_TRUE(read.decoded) << read.problem.what;
        EXPECT_EQ(read.outcome, Outcome::read) << read.problem.line << ": " << read.problem.what;
        EXPECT_EQ(read.seen, c.seen);
    }
}

TEST(RegFileReader, LongHexDataComesOutWholeBehindTheReading) {
    std::string line = "\"big\"=hex:";
    std::string expected;
    for (int i = 0; i < 4000; ++i) {
        char digits[8];
        // A single digit in the file against two in the expected text: byte 10 is written as a and
        // must come back as 0a.
        std::snprintf(digits, sizeof digits, "%x", i % 16);
        line += digits;
        std::snprintf(digits, sizeof digits, i ? ",%02x" : "%02x", i % 16);
        expected += digits;
        // Every 25th byte ends its line with a continuation, except the last byte, which takes no
        // separator at all; the 4000 bytes therefore span 160 lines.
        if (i + 1 < 4000) line += i % 25 == 24 ? ",\\\r\n  " : ",";
    }
    const Read read = readBytes(std::string(kV5) + "[HKEY_CURRENT_USER\\Big]\r\n" + line + "\r\n");
    ASSERT_EQ(read.outcome, Outcome::read) << read.problem.line << ": " << read.problem.what;
    // The key comes first and the value second; without this check seen[1] could lie out of range.
    ASSERT_EQ(read.seen.size(), 2u);
    EXPECT_EQ(read.seen[1], "value \"big\" 3 " + expected + " wide");
}

// The context is a plain vector here, not a Recorder. The cast is unchecked, so this receiver and
// its context must be passed as a pair.
bool recordLines(void* context, const Change& change) {
    static_cast<std::vector<size_t>*>(context)->push_back(change.line);
    return true;
}

TEST(RegFileReader, EachChangeTellsTheLineItBeginsOn) {
    std::u16string text = u"REGEDIT4\n\n[HKEY_USERS\\U]\n\"a\"=hex:01,\\\n  02\n\"b\"=-\n[-HKEY_USERS\\V]\n";
    std::vector<size_t> lines;
    Problem problem;
    ASSERT_EQ(duz::regfile::readText(text.data(), text.size(), recordLines, &lines, &problem),
              Outcome::read);
    EXPECT_EQ(lines, (std::vector<size_t>{3, 4, 6, 7}));
}

TEST(RegFileReader, AReceiverThatStopsEndsTheReadingWithNoProblem) {
    const std::string file = std::string(kV5) + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:1\n\"b\"=dword:2\n";
    // The key is the first change and "a" the second, so the limit of 2 is reached before "b" is
    // handed over.
    const Read read = readBytes(file, 2);
    EXPECT_EQ(read.outcome, Outcome::stopped);
    EXPECT_EQ(read.seen, (std::vector<std::string>{"key 1 [A]", "value \"a\" 4 01,00,00,00 wide"}));
    // Lines are numbered from 1, so 0 stands for no line.
    EXPECT_EQ(read.problem.line, 0u);
    EXPECT_STREQ(read.problem.what, "");
}

TEST(RegFileReader, ABadLineNamesItselfAfterTheChangesBeforeIt) {
    const Read read = readBytes(std::string(kV5) + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:1\n\"b\" dword:2\n");
    EXPECT_EQ(read.outcome, Outcome::badText);
    EXPECT_EQ(read.problem.line, 4u);
    EXPECT_STREQ(read.problem.what, "no '=' after the value name");
    EXPECT_EQ(read.seen, (std::vector<std::string>{"key 1 [A]", "value \"a\" 4 01,00,00,00 wide"}));
}

// A key path goes at most MAX_KEY_DEPTH names deep below its root, to create or to delete.
TEST(RegFileReader, KeyPathsGoAtMost512LevelsDeep) {
    for (const char* sign : {"", "-"}) {
        SCOPED_TRACE(sign);
        std::string deepest;
        // The root does not count as a level: 512 names of one letter with 511 backslashes between
        // them make a path of 1023 characters.
        for (size_t level = 0; level < duz::regfile::MAX_KEY_DEPTH; ++level) deepest += level ? "\\k" : "k";
        const Read fits = readBytes(std::string(kV4) + "[" + sign + "HKEY_USERS\\" + deepest + "]\n");
        EXPECT_EQ(fits.outcome, Outcome::read);
        EXPECT_EQ(fits.seen, std::vector<std::string>{std::string(*sign ? "-key" : "key") + " 3 [" + deepest + "]"});
        const Read deeper = readBytes(std::string(kV4) + "\n[" + sign + "HKEY_USERS\\" + deepest + "\\k]\n");
        EXPECT_EQ(deeper.outcome, Outcome::badText);
        EXPECT_EQ(deeper.problem.line, 3u);
        EXPECT_STREQ(deeper.problem.what, "a key path deeper than 512 levels");
        EXPECT_TRUE(deeper.seen.empty());
    }
}

TEST(RegFileReader, DecodingFitsTheRoomOfOneUnitAByteAndRefusesZeroCharacters) {
    struct Decoding {
        const char* what;
        std::string bytes;
        bool decoded;
        // Compared only when the decoding is refused; rows that decode carry 0.
        size_t line;
    };
    // The outcome of the reading is not compared, so a row's text may decode and still be no valid
    // registry line. The row with the zero character passes a length of 3, as the string would
    // otherwise end at that zero.
    const std::vector<Decoding> cases = {
        {"ASCII as UTF-8, one unit a byte", std::string(kV5) + "[HKEY_USERS\\x]\n", true, 0},
        {"REGEDIT4 through the caller's decoder", std::string(kV4) + "\xFF\xFE", true, 0},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + std::string(kV5), true, 0},
        {"a zero character on the second line", std::string(kV5) + std::string("a\0b", 3), false, 2},
        {"half a UTF-16 unit", utf16File(kV5) + "x", false, 2},
        {"UTF-16 big-endian", "\xFE\xFF", false, 1},
        {"a UTF-8 sequence cut short", std::string(kV5) + "\xC3", false, 2},
    };
    for (const Decoding& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.decoded, c.decoded);
        if (!c.decoded) {
            EXPECT_EQ(read.problem.line, c.line) << read.problem.what;
        }
    }
}

}  // namespace
