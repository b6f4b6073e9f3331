// Loading registry files into the stand-in: every construct of the export format, in each
// encoding, read back through the ANSI routines as Windows delivers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_text.h"
#include "raw_registry.h"
#include "reg_file_support.h"
#include "target.h"

using namespace duz::stand_in;

namespace {

const char kTestPath[] = "Software\\DuzRegFileTest";

// Removes what a test loaded below HKEY_CURRENT_USER\Software\DuzRegFileTest, through the
// loader's own key deletion.
void clearTestKeys() {
    const std::string wipe = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\DuzRegFileTest]\r\n"
                             "[-HKEY_USERS\\.Default\\DuzRegFileTest]\r\n"
                             "[-HKEY_CLASSES_ROOT\\DuzRegFileTest]\r\n"
                             "[-HKEY_CURRENT_CONFIG\\DuzRegFileTest]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("wipe.reg", bytesOf(wipe).data(), wipe.size()));
}

// Wiping first as well as last keeps a test from depending on what ran before it in the same
// process.
class RegFileLoad : public ::testing::Test {
protected:
    void SetUp() override { clearTestKeys(); }
    void TearDown() override { clearTestKeys(); }
};

// Takes ints so that numbers and characters can be mixed in one list; each is cut to its low eight
// bits.
std::vector<BYTE> data(std::initializer_list<int> bytes) {
    std::vector<BYTE> out;
    for (int b : bytes) out.push_back(static_cast<BYTE>(b));
    return out;
}

// String data in the registry includes its terminating zero, so text("hi") is 68 69 00 and
// text("") is still one byte, not none.
std::vector<BYTE> text(const std::string& s, bool terminated = true) {
    std::vector<BYTE> out(s.begin(), s.end());
    if (terminated) out.push_back(0);
    return out;
}

struct Construct {
    const char* what;
    const char* version5;  // the lines after the header, for version 5 files
    const char* version4;  // the same for REGEDIT4, where it differs
    HKEY root;
    const char* path;
    const char* name;
    RawValue expected;
};

const std::vector<Construct>& constructs() {
    static const std::vector<Construct> table = {
        {"a string", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"s\"=\"hello\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "s", storedValue(REG_SZ, text("hello"))},
        {"escapes in the name and the string",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"q\\\"n\\\\m\"=\"a\\\\b\\\"c\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "q\"n\\m", storedValue(REG_SZ, text("a\\b\"c"))},
        {"the default value", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n@=\"dflt\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "", storedValue(REG_SZ, text("dflt"))},
        {"an empty string", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"e\"=\"\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "e", storedValue(REG_SZ, text(""))},
        {"blanks around '='", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"sp\" =\t\"v\"  ",
         nullptr, HKEY_CURRENT_USER, kTestPath, "sp", storedValue(REG_SZ, text("v"))},
        {"dword:", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"d\"=dword:0000002a", nullptr,
         HKEY_CURRENT_USER, kTestPath, "d", storedValue(REG_DWORD, data({0x2a, 0, 0, 0}))},
        {"dword: in capitals, fewer digits", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"d\"=DWORD:fF01",
         nullptr, HKEY_CURRENT_USER, kTestPath, "d", storedValue(REG_DWORD, data({0x01, 0xff, 0, 0}))},
        {"hex:", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"b\"=hex:00,01,ff,7F", nullptr,
         HKEY_CURRENT_USER, kTestPath, "b", storedValue(REG_BINARY, data({0, 1, 0xff, 0x7f}))},
        {"empty hex:", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"b\"=hex:", nullptr,
         HKEY_CURRENT_USER, kTestPath, "b", storedValue(REG_BINARY, {})},
        {"hex with line continuations and blanks after the commas",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"c\"=hex:01, 02,\t\\\r\n  03,\\  \r\n"
         "    4,05", nullptr, HKEY_CURRENT_USER, kTestPath, "c",
         storedValue(REG_BINARY, data({1, 2, 3, 4, 5}))},
        {"hex(0):", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"n\"=hex(0):aa", nullptr,
         HKEY_CURRENT_USER, kTestPath, "n", storedValue(REG_NONE, data({0xaa}))},
        {"hex(4):", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"n\"=hex(4):01,02,03", nullptr,
         HKEY_CURRENT_USER, kTestPath, "n", storedValue(REG_DWORD, data({1, 2, 3}))},
        {"hex(b): a QWORD", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"q\"=hex(b):01,00,00,00,00,00,00,80",
         nullptr, HKEY_CURRENT_USER, kTestPath, "q",
         storedValue(REG_QWORD, data({1, 0, 0, 0, 0, 0, 0, 0x80}))},
        {"hex(N): of a type no name is given to",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"x\"=hex(ffffffff):10,20", nullptr,
         HKEY_CURRENT_USER, kTestPath, "x", storedValue(0xffffffffu, data({0x10, 0x20}))},
        {"hex(2): an expandable string",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"x\"=hex(2):25,00,41,00,25,00,e9,00,00,00",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"x\"=hex(2):25,41,25,e9,00",
         HKEY_CURRENT_USER, kTestPath, "x", storedValue(REG_EXPAND_SZ, text("%A%\xe9"))},
        {"hex(7): a multi-string",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"m\"=hex(7):61,00,00,00,ac,20,00,00,00,00",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"m\"=hex(7):61,00,80,00,00",
         HKEY_CURRENT_USER, kTestPath, "m", storedValue(REG_MULTI_SZ, data({'a', 0, 0x80, 0, 0}))},
        {"hex(1): a string as bytes",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"h\"=hex(1):68,00,69,00,00,00",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"h\"=hex(1):68,69,00", HKEY_CURRENT_USER,
         kTestPath, "h", storedValue(REG_SZ, text("hi"))},
        {"a value set, then deleted",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"gone\"=\"x\"\r\n\"gone\" = -", nullptr,
         HKEY_CURRENT_USER, kTestPath, "gone", RawValue{}},
        {"a value set again", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"v\"=\"1\"\r\n"
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"v\"=dword:00000002", nullptr,
         HKEY_CURRENT_USER, kTestPath, "v", storedValue(REG_DWORD, data({2, 0, 0, 0}))},
        {"comments and blank lines",
         "; a comment\r\n\r\n   \r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileTest] ; after a key\r\n"
         "  ; indented\r\n\"c\"=\"v\" ; after a string\r\n\"d\"=dword:00000001;after a dword\r\n",
         nullptr, HKEY_CURRENT_USER, kTestPath, "d", storedValue(REG_DWORD, data({1, 0, 0, 0}))},
        {"LF line ends", "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\n\"s\"=\"lf\"\n", nullptr,
         HKEY_CURRENT_USER, kTestPath, "s", storedValue(REG_SZ, text("lf"))},
        {"a root name in small letters", "[hkey_current_user\\software\\DUZREGFILETEST\\Sub]\r\n\"s\"=\"x\"",
         nullptr, HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\Sub", "s", storedValue(REG_SZ, text("x"))},
        {"HKEY_LOCAL_MACHINE", "[HKEY_LOCAL_MACHINE\\Software\\DuzRegFileTest]\r\n\"s\"=\"lm\"", nullptr,
         HKEY_LOCAL_MACHINE, kTestPath, "s", storedValue(REG_SZ, text("lm"))},
        {"HKEY_USERS", "[HKEY_USERS\\.Default\\DuzRegFileTest]\r\n\"s\"=\"u\"", nullptr, HKEY_USERS,
         ".Default\\DuzRegFileTest", "s", storedValue(REG_SZ, text("u"))},
        {"HKEY_USERS holds HKEY_CURRENT_USER",
         "[HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\DuzRegFileTest]\r\n\"s\"=\"cu\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "s", storedValue(REG_SZ, text("cu"))},
        {"HKEY_CLASSES_ROOT", "[HKEY_CLASSES_ROOT\\DuzRegFileTest]\r\n@=\"cr\"", nullptr,
         HKEY_LOCAL_MACHINE, "Software\\Classes\\DuzRegFileTest", "", storedValue(REG_SZ, text("cr"))},
        {"HKEY_CURRENT_CONFIG", "[HKEY_CURRENT_CONFIG\\DuzRegFileTest]\r\n\"s\"=\"cc\"", nullptr,
         HKEY_CURRENT_CONFIG, "DuzRegFileTest", "s", storedValue(REG_SZ, text("cc"))},
        {"a key deleted with its tree",
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\K\\Sub]\r\n\"v\"=\"1\"\r\n"
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\K\\Sub\\Deeper]\r\n"
         "[-HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\K]",
         nullptr, HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\K\\Sub", "v", RawValue{}},
        {"a missing key deleted", "[-HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Missing\\Sub]\r\n"
         "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest]\r\n\"s\"=\"after\"", nullptr,
         HKEY_CURRENT_USER, kTestPath, "s", storedValue(REG_SZ, text("after"))},
    };
    return table;
}

// The same lines in each encoding a file may come in.
struct Encoding {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    std::vector<BYTE> (*encode)(const std::string& ascii, bool version5);
};

// Copies each char to one UTF-16 unit, which is right for ASCII only: where char is signed, the
// byte E9 would become U+FFE9. The constructs stay within ASCII and write other characters as hex
// data.
std::u16string widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

const Encoding kEncodings[] = {
    {"version 5, UTF-16LE",
     [](const std::string& lines, bool) {
         return utf16File(widened("Windows Registry Editor Version 5.00\r\n\r\n" + lines + "\r\n"));
     }},
    {"version 5, UTF-8 with its mark",
     [](const std::string& lines, bool) {
         return utf8File("Windows Registry Editor Version 5.00\r\n\r\n" + lines + "\r\n", true);
     }},
    {"version 5, UTF-8 without a mark",
     [](const std::string& lines, bool) {
         // Adds no line end after the lines, so for most constructs the last line is ended by the
         // end of the file.
         return utf8File("Windows Registry Editor Version 5.00\r\n\r\n" + lines, false);
     }},
    {"REGEDIT4", [](const std::string& lines, bool) { return bytesOf("REGEDIT4\r\n\r\n" + lines + "\r\n"); }},
};

TEST_F(RegFileLoad, EveryConstructReadsBackInEveryEncoding) {
    for (const Encoding& encoding : kEncodings) {
        const bool version5 = std::string(encoding.what) != "REGEDIT4";
        for (const Construct& c : constructs()) {
            SCOPED_TRACE(std::string(encoding.what) + ": " + c.what);
            const std::string lines = !version5 && c.version4 ? c.version4 : c.version5;
            const std::vector<BYTE> file = encoding.encode(lines, version5);
            ASSERT_TRUE(loadBytesIntoStore("constructs.reg", file.data(), file.size()));
            EXPECT_EQ(describe(readRawValue(c.root, c.path, c.name)), describe(c.expected));
            clearTestKeys();
        }
    }
}

TEST_F(RegFileLoad, KeysAreMadeWithoutClassAndDeletedKeysAreGone) {
    const std::string file = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\A\\B]\r\n"
                             "[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Gone\\Deep\\Deeper]\r\n"
                             "\"v\"=\"1\"\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Gone]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("keys.reg", bytesOf(file).data(), file.size()));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\A\\B"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\Gone"));
    EXPECT_EQ(keyClassText(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\A"), "");
    HKEY key = nullptr;
    ASSERT_EQ(target::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\A", 0, KEY_READ, &key), 0);
    char name[16] = {};
    EXPECT_EQ(target::RegEnumKeyA(key, 0, name, sizeof name), 0);
    EXPECT_STREQ(name, "B");
    EXPECT_EQ(target::RegEnumKeyA(key, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(target::RegCloseKey(key), 0);
}

TEST_F(RegFileLoad, AHandleOnADeletedKeyReportsItDeleted) {
    const std::string make = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Held\\Child]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("make.reg", bytesOf(make).data(), make.size()));
    HKEY held = nullptr;
    ASSERT_EQ(target::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\Held\\Child", 0,
                                    KEY_ALL_ACCESS, &held), 0);
    const std::string drop = "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Held]\r\n";
    ASSERT_TRUE(loadBytesIntoStore("drop.reg", bytesOf(drop).data(), drop.size()));
    const BYTE one[] = {'1', 0};
    EXPECT_EQ(target::RegSetValueExA(held, "v", 0, REG_SZ, one, 2), ERROR_KEY_DELETED);
    EXPECT_EQ(target::RegCloseKey(held), 0);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\Held"));
}

TEST_F(RegFileLoad, DeletingARootEmptiesItButKeepsThePredefinedKeys) {
    PrivateRegistry registry;
    std::vector<RegFileChange> changes;
    RegFileProblem problem;
    const std::string file = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\App]\r\n\"v\"=\"1\"\r\n"
                             "[HKEY_CLASSES_ROOT\\.txt]\r\n[-HKEY_LOCAL_MACHINE]\r\n"
                             "[HKEY_CLASSES_ROOT\\.doc]\r\n";
    ASSERT_TRUE(parseRegFile(bytesOf(file).data(), file.size(), &changes, &problem)) << problem.what;
    applyRegFile(changes, registry.roots);
    Key* machine = registry.roots[2];
    Key* software = findSubkey(*machine, u"Software");
    ASSERT_NE(software, nullptr);
    EXPECT_EQ(findSubkey(*software, u"App"), nullptr);
    EXPECT_EQ(findSubkey(*software, u"Classes"), registry.roots[0]);
    EXPECT_EQ(findSubkey(*registry.roots[0], u".txt"), nullptr);
    EXPECT_NE(findSubkey(*registry.roots[0], u".doc"), nullptr);
    EXPECT_EQ(findSubkey(*machine, u"System") != nullptr, true);  // leads to HKEY_CURRENT_CONFIG
}

// Unicode text in the file reads back in code page 1252, best fit (Omega as "O") or '?' where
// 1252 has no such character, as Windows delivers it through the ANSI routines.
TEST_F(RegFileLoad, UnicodeTextReadsBackInTheCodePage) {
    const std::u16string lines = u"[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\Kéy€]\r\n"
                                 u"\"Grüße\"=\"é€ Ω \U0001F600 ‚\"\r\n";
    const char16_t wide[] = u"é€ Ω \U0001F600 ‚";
    std::string expected(32, '\0');
    const int n = target::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(wide), -1,
                                              expected.data(), 32, nullptr, nullptr);
    ASSERT_GT(n, 0);
    expected.resize(static_cast<size_t>(n));
    std::string utf8(256, '\0');
    const int u = target::WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(lines.data()),
                                              static_cast<int>(lines.size()), utf8.data(), 256,
                                              nullptr, nullptr);
    ASSERT_GT(u, 0);
    utf8.resize(static_cast<size_t>(u));
    const std::vector<BYTE> ansiFile = bytesOf(
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\K\xe9y\x80]\r\n"
        "\"Gr\xfc\xdf" "e\"=\"\xe9\x80 O ?? \x82\"\r\n");
    const struct {
        const char* what;
        std::vector<BYTE> file;
    } files[] = {
        {"UTF-16LE", utf16File(u"Windows Registry Editor Version 5.00\r\n" + lines)},
        {"UTF-8 with its mark", utf8File("Windows Registry Editor Version 5.00\r\n" + utf8, true)},
        {"UTF-8 without a mark", utf8File("Windows Registry Editor Version 5.00\r\n" + utf8, false)},
        {"REGEDIT4 in code page 1252", ansiFile},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(loadBytesIntoStore("unicode.reg", f.file.data(), f.file.size()));
        EXPECT_EQ(describe(readRawValue(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\K\xe9y\x80",
                                     "Gr\xfc\xdf" "e")),
                  describe(storedValue(REG_SZ, std::vector<BYTE>(expected.begin(), expected.end()))));
        clearTestKeys();
    }
    EXPECT_EQ(expected, std::string("\xe9\x80 O ?? \x82", 9) + '\0');
}

// A character whose best fit in the code page is a backslash stays that character: the name
// stays one name, as the wide functions read it.
TEST_F(RegFileLoad, AKeyNameKeepsTheCharactersThatTheCodePageReadsAsABackslash) {
    const std::vector<BYTE> file = utf16File(
        u"Windows Registry Editor Version 5.00\r\n"
        u"[HKEY_CURRENT_USER\\Software\\DuzRegFileTest\\A\uFE68B\uFF3CC]\r\n\"\uFF3C\"=\"\uFF3C\"\r\n");
    ASSERT_TRUE(loadBytesIntoStore("backslash.reg", file.data(), file.size()));
    EXPECT_EQ(describe(readWideValue(HKEY_CURRENT_USER, u"Software\\DuzRegFileTest\\A\uFE68B\uFF3CC",
                                     u"\uFF3C")),
              describe(storedValue(REG_SZ, utf16Bytes(u"\uFF3C"))));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\DuzRegFileTest\\A"));
}

}  // namespace
