// Importing registry files into the registry and exporting trees as files, through the wide
// registry functions: every construct read back as the registry holds it, a bad file loading
// nothing, root deletions passed over, the export's text exactly, and every failing step of
// both leaving nothing held.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fault_layer.h"
#include "raw_registry.h"
#include "registry_links.h"
#include "registry_test.h"
#include "registry_wide.h"

namespace {

using duz::regExportRegFileWide;
using duz::regImportRegFileWide;
using duz::REG_STATUS_INVALID_DATA;

// Widens unit by unit without decoding, so the text must be ASCII: where char is signed, the byte
// 0xC3 would become 0xFFC3.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The pointer leads into the string passed in. A temporary, as in w(wide(path)), lasts until the
// end of the full expression, which is enough for an argument, but the result must not be kept in
// a variable. The cast relies on WCHAR having 16 bits.
const WCHAR* w(const std::u16string& text) { return reinterpret_cast<const WCHAR*>(text.c_str()); }

// Equality takes in the result too, so a failed read cannot match an expected stored value even if
// its type and bytes happen to agree.
struct WideValue {
    LONG result = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const WideValue& other) const {
        return result == other.result && type == other.type && data == other.data;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WideValue. Bytes are printed as numbers: 0x2a appears as 42.
void PrintTo(const WideValue& value, std::ostream* out) {
    *out << "result " << value.result << " type " << value.type << " bytes";
    for (BYTE b : value.data) *out << ' ' << static_cast<int>(b);
}

// A failed open is returned as the result, so a missing key and a missing value both read as
// ERROR_FILE_NOT_FOUND; tests that must tell them apart also ask keyExists.
WideValue readWide(const std::string& path, const std::u16string& name) {
    WideValue value;
    HKEY key = nullptr;
    value.result = os::RegOpenKeyExW(TestKey::root(), w(wide(path)), 0, KEY_READ, &key);
    if (value.result != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // With no buffer given, this call yields only the type and the size needed; the second call
    // then fetches the bytes.
    value.result = os::RegQueryValueExW(key, w(name), nullptr, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS) {
        value.data.resize(size);
        value.result = os::RegQueryValueExW(key, w(name), nullptr, &value.type, value.data.data(), &size);
        // The second query writes the count it really delivered into size, so the vector is cut to
        // that.
        value.data.resize(size);
    }
    os::RegCloseKey(key);
    return value;
}

WideValue stored(DWORD type, std::vector<BYTE> data) { return WideValue{ERROR_SUCCESS, type, std::move(data)}; }

struct Imported {
    RegStatus status;
    size_t line;
    std::string problem;
};

// Runs the import and copies its outputs, with the problem text turned into a string for
// comparison and messages.
Imported import(const std::vector<BYTE>& file) {
    Imported result{};
    // The preset shows when the routine leaves the pointer alone. A null must not come back, even
    // on success, since a std::string cannot be built from one.
    const char* problem = "unset";
    result.status = regImportRegFileWide(file.data(), file.size(), &result.line, &problem);
    result.problem = problem;
    return result;
}

// The bytes go in as they are, without a byte order mark, so the import has to choose the encoding
// from the header line.
Imported importText(const std::string& text) { return import(std::vector<BYTE>(text.begin(), text.end())); }

class RegFileRoutines : public RegistryTest {
protected:
    // The test key's full name in a file.
    std::string fileKey(const std::string& below = "") const {
        // The root is spelled out because a file names its keys in full; this is right only while
        // TestKey::root() is the current user's root. An empty argument names the test key itself,
        // without a trailing backslash.
        return "HKEY_CURRENT_USER\\" + key.path() + (below.empty() ? "" : "\\" + below);
    }
};

TEST_F(RegFileRoutines, ImportMakesEveryConstructAsTheRegistryHoldsIt) {
    // The lines build on each other: "gone" is set and then removed, "never" is removed without
    // having existed, and doomed\deep is created so that deleting doomed has a subkey to take
    // along. Deleting the key "missing" must not be an error either.
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n\r\n[" + fileKey("a") +
                           "]\r\n\"s\"=\"t\\\"x\"\r\n@=\"dflt\"\r\n\"d\"=dword:0000002a\r\n"
                           "\"b\"=hex:01,02,\\\r\n  03\r\n\"e\"=hex(2):25,00,00,00\r\n"
                           "\"gone\"=\"x\"\r\n\"gone\"=-\r\n\"never\"=-\r\n[" +
                           fileKey("doomed\\deep") + "]\r\n[-" + fileKey("doomed") + "]\r\n[-" +
                           fileKey("missing") + "]\r\n";
    // The false leaves out the terminator that utf16Bytes adds for stored strings; a file ends
    // with its last character. The mark in front tells the import that this is UTF-16.
    const Imported result = import(utf16Bytes(u"\uFEFF" + wide(v5), false));
    ASSERT_EQ(result.status, REG_STATUS_OK) << result.line << ": " << result.problem;
    EXPECT_EQ(readWide(key.below("a"), u"s"), stored(REG_SZ, utf16Bytes(u"t\"x")));
    EXPECT_EQ(readWide(key.below("a"), u""), stored(REG_SZ, utf16Bytes(u"dflt")));
    EXPECT_EQ(readWide(key.below("a"), u"d"), stored(REG_DWORD, {0x2a, 0, 0, 0}));
    EXPECT_EQ(readWide(key.below("a"), u"b"), stored(REG_BINARY, {1, 2, 3}));
    // The four bytes are one UTF-16 percent sign, 25 00, and its terminator, 00 00, stored as the
    // file gives them.
    EXPECT_EQ(readWide(key.below("a"), u"e"), stored(REG_EXPAND_SZ, {0x25, 0, 0, 0}));
    EXPECT_EQ(readWide(key.below("a"), u"gone").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readWide(key.below("doomed"), u"").result, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(keyExists(TestKey::root(), key.below("doomed")));
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, ImportReadsRegedit4InTheAnsiCodePageAndUtf8) {
    // ASCII only, so every ANSI code page reads it the same.
    const Imported four = importText("REGEDIT4\r\n[" + fileKey() + "]\r\n\"m\"=hex(7):41,00,42,00,00\r\n"
                                     "\"s\"=\"q\"\r\n");
    ASSERT_EQ(four.status, REG_STATUS_OK) << four.line << ": " << four.problem;
    // In a REGEDIT4 file the hex bytes of a string type are ANSI text, so the five bytes 41 00 42
    // 00 00 are stored as five UTF-16 units, ten bytes. The explicit length 5 is needed because
    // the literal holds zeros.
    EXPECT_EQ(readWide(key.path(), u"m"),
              stored(REG_MULTI_SZ, utf16Bytes(std::u16string(u"A\0B\0\0", 5), false)));
    EXPECT_EQ(readWide(key.path(), u"s"), stored(REG_SZ, utf16Bytes(u"q")));
    // The header with no byte order mark makes this UTF-8: C3 BC is U+00FC and E2 82 AC is U+20AC.
    // The lines end in a bare line feed, which must be accepted as well.
    const Imported utf8 = importText("Windows Registry Editor Version 5.00\n[" + fileKey() +
                                     "]\n\"\xC3\xBC\"=\"\xE2\x82\xAC\"\n");
    ASSERT_EQ(utf8.status, REG_STATUS_OK) << utf8.line << ": " << utf8.problem;
    EXPECT_EQ(readWide(key.path(), u"\u00FC"), stored(REG_SZ, utf16Bytes(u"\u20AC")));
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, ABadFileLoadsNothingAndSaysWhere) {
    const Imported result = importText("REGEDIT4\r\n[" + fileKey("first") + "]\r\n\"a\"=dword:1\r\n"
                                       "\"b\" dword:2\r\n");
    EXPECT_EQ(result.status, REG_STATUS_INVALID_DATA);
    // Lines count from 1: the header, the key, "a", and then "b", which lacks its equals sign.
    EXPECT_EQ(result.line, 4u);
    EXPECT_EQ(result.problem, "no '=' after the value name");
    // The key and the value before the bad line are well formed, yet not even the key exists: the
    // file has to be parsed to its end before the first change is made.
    EXPECT_FALSE(keyExists(TestKey::root(), key.below("first")));
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, ARootDeletionIsPassedOverAndTheRootKeepsItsKeys) {
    createKey(TestKey::root(), key.below("kept"));
    // These tests run on a real registry, so carrying out the root deletion would take the user's
    // own keys. The line is skipped with a good status, and the key after it shows that the import
    // goes on.
    const Imported result = importText("REGEDIT4\r\n[-HKEY_CURRENT_USER]\r\n[-HKEY_LOCAL_MACHINE]\r\n[" +
                                       fileKey("after") + "]\r\n");
    ASSERT_EQ(result.status, REG_STATUS_OK) << result.line << ": " << result.problem;
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("kept")));
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("after")));
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, ExportWritesTheTreeAsTheRegistryEditorDoesAndImportsBackTheSame) {
    setValue(TestKey::root(), key.below("t"), "s", REG_SZ, textBytes("v\\1"));
    setValue(TestKey::root(), key.below("t"), "d", REG_DWORD, {1, 0, 0, 0});
    setValue(TestKey::root(), key.below("t\\sub"), "b", REG_BINARY, {0xab});
    createKey(TestKey::root(), key.below("t\\sub2"));
    BYTE* file = nullptr;
    size_t size = 0;
    ASSERT_EQ(regExportRegFileWide(w(u"HKCU"), w(wide(key.below("t"))), nullptr, &file, &size),
              REG_STATUS_OK);
    // The export hands over a block that the caller owns; the bytes are copied first and the block
    // then goes back through os::free.
    const std::vector<BYTE> bytes(file, file + size);
    os::free(file);
    const std::string top = fileKey("t");
    // Points fixed by this text: the short root HKCU is written out in full, "d" stands before "s"
    // although it was set later, the backslash in the data is doubled, each key ends with a blank
    // line, and sub2 gets its header though it holds no values.
    const std::u16string expected = u"\uFEFF" + wide("Windows Registry Editor Version 5.00\r\n\r\n[" +
                                                     top + "]\r\n\"d\"=dword:00000001\r\n\"s\"=\"v\\\\1\"\r\n\r\n[" +
                                                     top + "\\sub]\r\n\"b\"=hex:ab\r\n\r\n[" + top +
                                                     "\\sub2]\r\n\r\n");
    EXPECT_EQ(bytes, utf16Bytes(expected, false));

    // Without this, the values set at the start would still be there and the checks below would
    // pass even if the import did nothing.
    deleteKeyTree(TestKey::root(), key.below("t"));
    const Imported back = import(bytes);
    ASSERT_EQ(back.status, REG_STATUS_OK) << back.line << ": " << back.problem;
    EXPECT_EQ(readWide(key.below("t"), u"s"), stored(REG_SZ, utf16Bytes(u"v\\1")));
    EXPECT_EQ(readWide(key.below("t\\sub"), u"b"), stored(REG_BINARY, {0xab}));
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("t\\sub2")));
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, ExportOfAMissingKeyHoldsNothing) {
    // Both outputs start with values that are neither null nor zero, the pointer with its own
    // address, so the checks below show that a failed export clears them.
    BYTE* file = reinterpret_cast<BYTE*>(&file);
    size_t size = 7;
    EXPECT_EQ(regExportRegFileWide(w(u"HKEY_CURRENT_USER"), w(wide(key.below("none"))), nullptr,
                                   &file, &size),
              REG_STATUS_KEY_NOT_FOUND);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_NOTHING_HELD();
}

TEST_F(RegFileRoutines, AChangeTheRegistryRefusesEndsTheImportAtItsLine) {
    const std::string text = "REGEDIT4\r\n[" + fileKey("k") + "]\r\n\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n"
                             "\"c\"=\"3\"\r\n";
    duzFaultFail(DUZ_RegSetValueExW, 2, ERROR_ACCESS_DENIED, 0);
    const Imported result = importText(text);
    // Ends the injected failure before the value reads below.
    duzFaultReset();
    EXPECT_EQ(result.status, REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(result.line, 4u);
    // A failure in the registry is not rolled back, unlike a parse error: "a" stays, and "c" after
    // the refused line is not written.
    EXPECT_EQ(readWide(key.below("k"), u"a"), stored(REG_SZ, utf16Bytes(u"1")));
    EXPECT_EQ(readWide(key.below("k"), u"c").result, ERROR_FILE_NOT_FOUND);
    EXPECT_NOTHING_HELD();
}

// The bytes of an export of the key below the test's key, or the status that refused it.
struct Exported {
    RegStatus status;
    std::vector<BYTE> bytes;
};

// Takes the whole path below the test's root, not a name below the test key. On refusal it checks
// itself that both outputs were cleared, so a caller need only compare the status.
Exported exportBelow(const std::string& path) {
    BYTE* file = reinterpret_cast<BYTE*>(&file);
    size_t size = 7;
    Exported result{regExportRegFileWide(w(u"HKCU"), w(wide(path)), nullptr, &file, &size), {}};
    if (result.status == REG_STATUS_OK) {
        result.bytes.assign(file, file + size);
        os::free(file);
    } else {
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(size, 0u);
    }
    return result;
}

// Creates depth levels named "d" below path, each relative to the one above it.
void createDepth(const std::string& path, int depth) {
    HKEY key = nullptr;
    ASSERT_EQ(os::RegCreateKeyExA(TestKey::root(), path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Goes down one level per call, since Windows creates at most 32 levels in a single call. Only
    // the handle of the level above is kept.
    for (int level = 0; level < depth; ++level) {
        HKEY below = nullptr;
        const LONG created =
            os::RegCreateKeyExA(key, "d", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr);
        // Closed before the result is checked, because a failing ASSERT returns from this function
        // and would leave the handle open.
        os::RegCloseKey(key);
        ASSERT_EQ(created, ERROR_SUCCESS) << "level " << level;
        key = below;
    }
    os::RegCloseKey(key);
}

// A tree the file format cannot carry whole is refused, nothing left out in silence: a name
// holding a line break cannot stand in a file, and a key deeper than 512 levels below its
// root could not be imported.
TEST_F(RegFileRoutines, ExportRefusesATreeTheFileCannotCarryWhole) {
    // The line break is in a subkey of "key", so the export starts at a key with a good name and
    // must refuse when its walk reaches the bad one. The value below uses a carriage return, so
    // both characters are covered.
    setValue(TestKey::root(), key.below("key\\line\nbreak"), "s", REG_SZ, textBytes("v"));
    setValue(TestKey::root(), key.below("value"), "line\rbreak", REG_SZ, textBytes("v"));
    // The test's key lies 3 names below its root: "deep" 4, its deepest key 513; "whole"'s 512.
    createDepth(key.below("deep"), 509);
    createDepth(key.below("whole"), 508);
    struct Case {
        const char* name;
        std::string below;
    };
    const Case cases[] = {
        {"a key whose name holds a line break", "key"},
        {"a value whose name holds a line break", "value"},
        {"a key 513 levels below its root", "deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportBelow(key.below(c.below)).status, REG_STATUS_INDETERMINATE);
        EXPECT_NOTHING_HELD();
    }
    // 512 levels are exported whole.
    EXPECT_EQ(exportBelow(key.below("whole")).status, REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
}

// A registry link below the top is written as the key it is, with the value that names its
// target, and never followed: a link back to the top would otherwise make the walk endless.
// Only Wine makes links; the stand-in's plain key with the same value is written the same way.
TEST_F(RegFileRoutines, ExportWritesALinkAsItselfAndNeverFollowsIt) {
    setValue(TestKey::root(), key.below("t\\sub"), "s", REG_SZ, textBytes("v"));
    makeLink(key.below("t\\loop"), key.below("t"));
    const Exported exported = exportBelow(key.below("t"));
    ASSERT_EQ(exported.status, REG_STATUS_OK);
    // The bytes are copied into UTF-16 units, two to a unit, so the text can be searched. The byte
    // order mark stays in front as the first unit.
    std::u16string text(exported.bytes.size() / 2, u'\0');
    std::memcpy(text.data(), exported.bytes.data(), text.size() * 2);
    const std::u16string loop = wide("[" + fileKey("t\\loop"));
    // The closing bracket right behind "loop" ties the value to the link's own header; type 6 is
    // REG_LINK. The bytes of the target are left unchecked.
    EXPECT_NE(text.find(loop + u"]\r\n\"SymbolicLinkValue\"=hex(6):"), std::u16string::npos);
    // Had the link been followed, the tree would appear again below it, starting with a header
    // such as t\loop\sub.
    EXPECT_EQ(text.find(loop + u"\\"), std::u16string::npos);
    EXPECT_NOTHING_HELD();
}

// Each call of the import and the export failing in turn: a status, and nothing held.
TEST_F(RegFileRoutines, EveryFailingStepEndsWithNothingHeld) {
    setValue(TestKey::root(), key.below("t\\sub"), "s", REG_SZ, textBytes("v"));
    // The file creates keys, sets values, deletes a value and deletes a key with a subkey, so that
    // the import passes through many of the calls listed below.
    const std::string text = "REGEDIT4\r\n[" + fileKey("in\\deep") + "]\r\n\"s\"=\"x\"\r\n\"m\"=hex(2):41,00\r\n\"s\"=-\r\n[-" +
                             fileKey("in") + "]\r\n";
    const std::vector<BYTE> file(text.begin(), text.end());
    struct Step {
        DuzOsCall call;
        LONG code;
    };
    // One table serves both routines. A call that a routine does not make, or makes fewer than nth
    // times, lets it run through unharmed, hence the conditions on the checks below.
    const Step steps[] = {
        {DUZ_malloc, ERROR_NOT_ENOUGH_MEMORY},   {DUZ_RegCreateKeyExW, ERROR_ACCESS_DENIED},
        {DUZ_RegSetValueExW, ERROR_ACCESS_DENIED}, {DUZ_RegDeleteValueW, ERROR_ACCESS_DENIED},
        {DUZ_RegOpenKeyExW, ERROR_ACCESS_DENIED}, {DUZ_RegEnumKeyExW, ERROR_ACCESS_DENIED},
        {DUZ_RegEnumValueW, ERROR_ACCESS_DENIED}, {DUZ_RegQueryValueExW, ERROR_ACCESS_DENIED},
        {DUZ_RegDeleteKeyW, ERROR_ACCESS_DENIED}, {DUZ_MultiByteToWideChar, ERROR_INVALID_PARAMETER},
    };
    for (const Step& step : steps) {
        for (int nth = 1; nth <= 6; ++nth) {
            SCOPED_TRACE(testing::Message() << "call " << step.call << ", number " << nth);
            duzFaultReset();
            duzFaultFail(step.call, nth, step.code, 0);
            size_t line = 0;
            const char* problem = nullptr;
            const RegStatus imported = regImportRegFileWide(file.data(), file.size(), &line, &problem);
            EXPECT_NE(problem, nullptr);
            // A step that was reached fails the import; the line is that of the change it
            // was making, or 0 before the first.
            if (duzFaultCallCount(step.call) >= nth) {
                // The count includes the failed call itself, so reaching nth means the failure did
                // happen and must show in the status.
                EXPECT_NE(imported, REG_STATUS_OK);
            }
            // Starts the count again, so that nth refers to the export's own calls and not to
            // those the import made.
            duzFaultReset();
            duzFaultFail(step.call, nth, step.code, 0);
            BYTE* exported = nullptr;
            size_t size = 0;
            const RegStatus status = regExportRegFileWide(w(u"HKCU"), w(wide(key.below("t"))), nullptr, &exported, &size);
            // Takes the failure away before the clean-up, so that a malfunction meant for the
            // export cannot strike deleteKeyTree.
            duzFaultReset();
            if (status == REG_STATUS_OK) os::free(exported);
            else EXPECT_EQ(exported, nullptr);
            EXPECT_NOTHING_HELD();
            // An import that was stopped halfway may leave "in" behind, and the next round has to
            // start without it to go through the same calls.
            deleteKeyTree(TestKey::root(), key.below("in"));
        }
    }
}

}  // namespace
