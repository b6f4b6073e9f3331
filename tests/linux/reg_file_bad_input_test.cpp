// A registry file that cannot be read or parsed loads nothing, and one line on standard error
// names the file, the line and what is wrong; the registry goes on working.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raw_registry.h"
#include "refused_files.h"
#include "reg_file_support.h"
#include "scratch_directory.h"
#include "stderr_capture.h"
#include "target.h"

using namespace std::string_view_literals;

using namespace duz::stand_in;

namespace {

// The key that the good lines of afterGoodLines would create. Its absence after a refused load
// shows that the lines before the bad one were not applied either.
const char kPartial[] = "Software\\DuzRegFileBad\\Partial";

// The header, then a key with a value before the bad line, which is line 4.
std::string afterGoodLines(const std::string& bad) {
    // The bad text may hold line breaks of its own, which moves the reported line on: in the
    // continued hex case the bad byte stands on the third line of the text, so the line is 4 + 2 =
    // 6.
    return "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileBad\\Partial]\r\n\"ok\"=\"1\"\r\n" + bad +
           "\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileBad\\After]\r\n";
}

// The file name is fixed here and must stay the one that the test hands to loadBytesIntoStore,
// since the whole line is compared.
std::string expectedLine(size_t line, const std::string& what) {
    return "Duz64Izu221: registry file bad.reg, line " + std::to_string(line) + ": " + what +
           "; nothing loaded from it\n";
}

// One refused file: what labels its failures in the trace, and line and problem are the two parts
// of the message that differ from case to case.
struct BadCase {
    const char* what;
    // Bytes rather than text, because some cases hold zero bytes, a UTF-16 byte order mark or
    // broken UTF-8.
    std::vector<BYTE> file;
    size_t line;
    const char* problem;
};

// Lengths and depths in the table sit just past their limits, so a limit that is moved by one in
// the parser shows up here; the limits also appear in the expected texts and must change with
// them.
std::vector<BadCase> badCases() {
    // One character over the 256 that a key name may have.
    const std::string longKey(257, 'k');
    // One character over the 16383 that a value name may have.
    const std::string longName(16384, 'v');
    std::string tooDeep = "HKEY_CURRENT_USER";
    // The root does not count as a level, so 513 names below it are one more than the 512 allowed.
    for (int level = 0; level < 513; ++level) tooDeep += "\\a";
    std::string farTooDeep = "HKEY_CURRENT_USER";
    // Used in a deleting key line, which shows that the depth limit holds for deletions as well as
    // for keys to create.
    for (int level = 0; level < 10000; ++level) farTooDeep += "\\a";
    // The explicit length carries the text past its zero byte; built from the pointer alone, the
    // string would end after the a.
    const std::vector<BYTE> zero = bytesOf(afterGoodLines(std::string("\"z\"=\"a\0b\"", 8)));
    std::vector<BYTE> badUtf8 = utf8File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a\xc3(]", false);
    std::vector<BYTE> oddUtf16 = utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n");
    oddUtf16.push_back('[');
    return {
        {"an empty file", {}, 1, "the first line is neither \"Windows Registry Editor Version 5.00\" nor \"REGEDIT4\""},
        {"another header", bytesOf("REGEDIT5\r\n"), 1,
         "the first line is neither \"Windows Registry Editor Version 5.00\" nor \"REGEDIT4\""},
        {"a header after a blank line", bytesOf("\r\nREGEDIT4\r\n"), 1,
         "the first line is neither \"Windows Registry Editor Version 5.00\" nor \"REGEDIT4\""},
        {"UTF-16 big-endian", {0xFE, 0xFF, 0, 'R'}, 1,
         "the text is UTF-16 big-endian; only UTF-16LE, UTF-8 and the ANSI code page are read"},
        {"UTF-16 ending in half a character", oddUtf16, 3, "the UTF-16 text ends in half a character"},
        {"UTF-8 that is not", badUtf8, 3, "the text is not valid UTF-8"},
        {"a zero character", zero, 4, "the text holds a zero character"},
        {"a key without ']'", bytesOf(afterGoodLines("[HKEY_CURRENT_USER\\x")), 4,
         "a key line without its closing ']'"},
        {"a root abbreviated", bytesOf(afterGoodLines("[HKCU\\Software]")), 4,
         "the key path does not begin with the full name of a root key (HKEY_CLASSES_ROOT, "
         "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS or HKEY_CURRENT_CONFIG)"},
        {"a root the format has no name for", bytesOf(afterGoodLines("[-HKEY_DYN_DATA\\x]")), 4,
         "the key path does not begin with the full name of a root key (HKEY_CLASSES_ROOT, "
         "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS or HKEY_CURRENT_CONFIG)"},
        {"no key path", bytesOf(afterGoodLines("[]")), 4,
         "the key path does not begin with the full name of a root key (HKEY_CLASSES_ROOT, "
         "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS or HKEY_CURRENT_CONFIG)"},
        {"an empty key name", bytesOf(afterGoodLines("[HKEY_CURRENT_USER\\a\\\\b]")), 4,
         "an empty key name in the key path"},
        {"a trailing backslash", bytesOf(afterGoodLines("[HKEY_CURRENT_USER\\a\\]")), 4,
         "an empty key name in the key path"},
        {"a key name too long", bytesOf(afterGoodLines("[HKEY_CURRENT_USER\\" + longKey + "]")), 4,
         "a key name longer than 256 characters in the key path"},
        {"a key path of 513 levels", bytesOf(afterGoodLines("[" + tooDeep + "]")), 4,
         "a key path deeper than 512 levels"},
        {"a key path of 10000 levels, deleted", bytesOf(afterGoodLines("[-" + farTooDeep + "]")), 4,
         "a key path deeper than 512 levels"},
        {"text after the key", bytesOf(afterGoodLines("[HKEY_CURRENT_USER\\a] b")), 4,
         "text after the key line's closing ']'"},
        {"a value before any key", bytesOf("REGEDIT4\r\n\r\n\"v\"=\"1\"\r\n"), 3,
         "a value line that follows no key line"},
        {"a value after a deleted key", bytesOf(afterGoodLines("[-HKEY_CURRENT_USER\\a]\r\n@=\"1\"")), 5,
         "a value line that follows no key line"},
        {"a string without its end", bytesOf(afterGoodLines("\"v\"=\"abc")), 4,
         "a string without its closing '\"'"},
        {"a name without its end", bytesOf(afterGoodLines("\"v=\"abc\"")), 4,
         "no '=' after the value name"},
        {"an unknown escape", bytesOf(afterGoodLines("\"v\"=\"a\\nb\"")), 4,
         "an unknown escape in a string: only \\\\, \\\" and \\0 are known"},
        {"no '='", bytesOf(afterGoodLines("\"v\" \"x\"")), 4, "no '=' after the value name"},
        {"a value name too long", bytesOf(afterGoodLines("\"" + longName + "\"=\"x\"")), 4,
         "a value name longer than 16383 characters"},
        {"text after a string", bytesOf(afterGoodLines("\"v\"=\"x\" y")), 4,
         "text after the string's closing '\"'"},
        {"text after '-'", bytesOf(afterGoodLines("\"v\"=-1")), 4, "text after '-'"},
        {"dword: without digits", bytesOf(afterGoodLines("\"v\"=dword:")), 4,
         "dword: takes one to eight hex digits"},
        {"dword: of nine digits", bytesOf(afterGoodLines("\"v\"=dword:000000001")), 4,
         "dword: takes one to eight hex digits"},
        {"dword: with text after it", bytesOf(afterGoodLines("\"v\"=dword:0000000g")), 4,
         "text after the dword: value"},
        {"hex without ':'", bytesOf(afterGoodLines("\"v\"=hex 01")), 4, "no ':' after hex"},
        {"hex(N) without its ')'", bytesOf(afterGoodLines("\"v\"=hex(2:00")), 4,
         "hex(N): takes a type of one to eight hex digits"},
        {"hex() without a type", bytesOf(afterGoodLines("\"v\"=hex():00")), 4,
         "hex(N): takes a type of one to eight hex digits"},
        {"hex(N) of nine digits", bytesOf(afterGoodLines("\"v\"=hex(100000000):00")), 4,
         "hex(N): takes a type of one to eight hex digits"},
        {"a hex byte of three digits", bytesOf(afterGoodLines("\"v\"=hex:001")), 4,
         "a hex byte of more than two digits"},
        {"hex bytes without commas", bytesOf(afterGoodLines("\"v\"=hex:01 02")), 4,
         "hex bytes are not separated by ','"},
        {"not a hex byte", bytesOf(afterGoodLines("\"v\"=hex:01,zz")), 4, "not a hex byte"},
        {"a doubled comma", bytesOf(afterGoodLines("\"v\"=hex:01,,02")), 4, "not a hex byte"},
        {"a bad byte on a continued line", bytesOf(afterGoodLines("\"v\"=hex:01,\\\r\n  02,\\\r\n  x")), 6,
         "not a hex byte"},
        {"text after a continuation", bytesOf(afterGoodLines("\"v\"=hex:01,\\ 02")), 4,
         "text after the line continuation '\\'"},
        {"a continuation at the end of the file", bytesOf("REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=hex:01,\\"), 3,
         "the file ends after a line continuation '\\'"},
        {"an unknown kind of data", bytesOf(afterGoodLines("\"v\"=qword:01")), 4,
         "the data is neither a string, dword:, hex: nor hex(N):"},
        {"a line of nothing known", bytesOf(afterGoodLines("value=1")), 4,
         "a line that is neither a key, a value, a comment nor blank"},
    };
}

// The cases run one after another on the same registry with no clearing between them, so a key
// that one case wrongly creates fails the key checks of the later ones too; look at the first
// failing trace.
TEST(RegFileBadInput, ABadFileLoadsNothingAndNamesItsLineAndProblem) {
    ScratchDirectory scratch;
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        std::string written;
        bool loaded = true;
        {
            // The capture spans the load alone, because the comparison below is exact and would
            // fail on anything else written to standard error meanwhile.
            StandardErrorCapture capture(scratch.path("stderr.txt"));
            loaded = loadBytesIntoStore("bad.reg", c.file.data(), c.file.size());
            written = capture.finish();
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(written, expectedLine(c.line, c.problem));
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kPartial));
        // Several cases name this key on or before their bad line, such as "[HKEY_CURRENT_USER\a]
        // b", and the too deep paths begin with it.
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "a"));
        // The parser alone gives the same answer and no changes.
        std::vector<RegFileChange> changes(1);
        RegFileProblem problem;
        EXPECT_FALSE(parseRegFile(c.file.data(), c.file.size(), &changes, &problem));
        // The list went in with one element, so finding it empty shows that a failed parse clears
        // what the caller passed, not merely that it adds nothing.
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(problem.line, c.line);
    }
    // The registry goes on working.
    setValue(HKEY_CURRENT_USER, "Software\\DuzRegFileBad", "after", REG_SZ, bytesOf("ok\0"sv));
    // The sv suffix keeps the zero inside the literal, giving three bytes, the string with its
    // terminator; a plain character pointer would lose it.
    EXPECT_EQ(describe(readRawValue(HKEY_CURRENT_USER, "Software\\DuzRegFileBad", "after")),
              describe(storedValue(REG_SZ, bytesOf("ok\0"sv))));
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileBad]\r\n";
    // Deletes the key with the value just set, so later tests in this process do not find it. The
    // temporary from bytesOf lives until the full expression ends, so its pointer holds for the
    // whole call.
    EXPECT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
}

// These files fail before there is any text to parse, so the message gives the system's reason and
// no line number. A directory can be opened for reading on Linux; it is the read that fails.
TEST(RegFileBadInput, AFileThatCannotBeReadIsNamedWithTheReason) {
    ScratchDirectory scratch;
    // The two phrases complete the expected line, here "cannot be read (No such file or
    // directory); nothing loaded from it" for the missing file.
    expectEachRefused(loadIntoStore, "read", "; nothing loaded from it",
                      {
                          {scratch.path("missing.reg"), "No such file or directory"},
                          {scratch.directory("folder.reg"), "Is a directory"},
                      });
}

}  // namespace
