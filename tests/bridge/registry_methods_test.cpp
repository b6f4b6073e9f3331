// RegSetValue and RegGetValue through the fake JVM: values round trip, every registry failure
// arrives as ZudlNativeException with its name, and the value text is converted at the size
// the conversion asks for.
#include <string>

#include "bridge_test.h"
#include "code_page.h"
#include "test_key.h"

namespace {

// GoogleTest builds a new fixture for each TEST_F, but the cases looped over inside one test share
// its jvm. An exception left by one case would still be pending in the next, so tests that expect
// several exceptions make a FakeJvm per case.
class RegistryMethodsTest : public BridgeTest {
protected:
    void write(const std::u16string& valueName, const std::u16string& text,
               const std::u16string& machine = u"") {
        lib->RegSetValue(env(), nullptr, str(utf16(TestKey::rootName)), str(utf16(key.path())),
                         str(valueName), str(text), str(machine));
    }
    // Takes the same root, subkey and machine as write(), so a name written there is found here.
    // The result belongs to the fixture's jvm and is null when the method threw.
    jstring read(const std::u16string& valueName, const std::u16string& machine = u"") {
        return lib->RegGetValue(env(), nullptr, str(utf16(TestKey::rootName)),
                                str(utf16(key.path())), str(valueName), str(machine));
    }

    TestKey key;
};

TEST_F(RegistryMethodsTest, WritesAndReadsBackTheLocalRegistry) {
    write(u"Text", u"hello");
    EXPECT_NOTHING_THROWN(jvm);
    jstring result = read(u"Text");
    EXPECT_NOTHING_THROWN(jvm);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(jvm.text(result) == u"hello");
    // The names cross in byte form, the value text in code-page form, both ways.
    EXPECT_EQ(jvm.callCount(JniFunction::GetStringUTFChars), 8);
    EXPECT_EQ(jvm.callCount(JniFunction::GetStringChars), 1);
    EXPECT_EQ(jvm.callCount(JniFunction::GetStringLength), 1);
    EXPECT_EQ(jvm.callCount(JniFunction::NewString), 1);
    EXPECT_EQ(jvm.callCount(JniFunction::NewStringUTF), 0);
    // The empty machine name is the local registry itself, reached with no connection.
    EXPECT_EQ(osCalls(DUZ_RegConnectRegistryA), 0);
}

TEST_F(RegistryMethodsTest, ValueTextsReadBackAsStored) {
    const struct {
        const char* name;
        std::u16string written;
        std::u16string readBack;
        int conversions;  // WideCharToMultiByte calls: the size asked, then the conversion
    } cases[] = {
        {"empty text", u"", u"", 0},
        {"cut at U+0000", std::u16string(u"ab\0cd", 5), u"ab", 2},
        {"4095 characters, the most a value can hold", std::u16string(4095, u'x'),
         std::u16string(4095, u'x'), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected counts are per case, 0, 2 and 2 rather than a running 0, 2 and 4, so each
        // case starts with a reset.
        lib->faultReset();
        write(u"Text", c.written);
        EXPECT_NOTHING_THROWN(jvm);
        // Looked at before read() runs, so that it covers the conversions of the write alone.
        EXPECT_EQ(osCalls(DUZ_WideCharToMultiByte), c.conversions);
        jstring result = read(u"Text");
        EXPECT_NOTHING_THROWN(jvm);
        ASSERT_NE(result, nullptr);
        const std::u16string text = jvm.text(result);
        // Compared apart from the text so that a failure prints both lengths; the check below
        // would only say false.
        EXPECT_EQ(text.size(), c.readBack.size());
        EXPECT_TRUE(text == c.readBack);
    }
}

TEST_F(RegistryMethodsTest, AValueOf4096CharactersIsRefused) {
    // One character over the 4095 that still read back. The write raises nothing; the refusal
    // comes when the value is read.
    write(u"Long", std::u16string(4096, u'x'));
    EXPECT_NOTHING_THROWN(jvm);
    EXPECT_EQ(read(u"Long"), nullptr);
    EXPECT_THROWN(jvm, zudlException, u"Indeterminate_OS_Error");
}

// A value that is not a string reads as its bytes up to the first zero byte, converted in the
// ANSI code page.
TEST_F(RegistryMethodsTest, ValuesOfOtherTypesReadAsTheirBytes) {
    // The bytes 01 00 00 00 end at the second byte and give U+0001, while the big-endian number
    // begins with zero and gives the empty text. The quad word has no zero byte, so all eight
    // characters come back.
    const struct {
        const char* name;
        DWORD type;
        // Built with an explicit length, as a plain literal would stop at its first zero byte:
        // "one\0two\0\0" has 9 bytes, not 3.
        std::string bytes;
        std::u16string readBack;
    } cases[] = {
        {"number 0", REG_DWORD, std::string("\0\0\0\0", 4), u""},
        {"number 1", REG_DWORD, std::string("\1\0\0\0", 4), u"\u0001"},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x41", 4), u""},
        {"multi-string", REG_MULTI_SZ, std::string("one\0two\0\0", 9), u"one"},
        // "A\u00e9" in 1252; in another code page what its conversion gives.
        {"binary", REG_BINARY, std::string("\x41\xe9", 2), fromAnsi("\x41\xe9")},
        {"quad word", REG_QWORD, std::string("\x41\x42\x43\x44\x45\x46\x47\x48", 8),
         u"ABCDEFGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored directly with its type, since RegSetValue takes only a text. The case name serves
        // as value name, so the cases do not overwrite each other, and a failed store ends the
        // test because the read would then prove nothing.
        ASSERT_EQ(lib->faultWriteValue(TestKey::root(), key.path().c_str(), c.name, c.type,
                                       reinterpret_cast<const BYTE*>(c.bytes.data()),
                                       static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS);
        jstring result = read(utf16(c.name));
        EXPECT_NOTHING_THROWN(jvm);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(jvm.text(result) == c.readBack);
    }
}

TEST_F(RegistryMethodsTest, EveryRegistryFailureThrowsItsName) {
    const std::u16string path = utf16(key.path());
    write(u"Present", u"here");
    const struct {
        const char* name;
        bool reading;
        std::u16string root, subKey, valueName, machine;
        std::u16string message;
    } cases[] = {
        {"write under an unknown root", false, u"HKEY_NOWHERE", path, u"v", u"", u"InvalidKey"},
        {"read under an unknown root", true, u"HKLM", path, u"v", u"", u"InvalidKey"},
        {"write to an unreachable machine", false, u"HKEY_CURRENT_USER", path, u"v",
         u"no-such-host.invalid", u"NodeUnreachable"},
        {"read from an unreachable machine", true, u"HKEY_CURRENT_USER", path, u"Present",
         u"no-such-host.invalid", u"NodeUnreachable"},
        {"read below a missing key", true, u"HKEY_CURRENT_USER", path + u"\\missing", u"v", u"",
         u"KeyNotFound"},
        {"read a missing value", true, u"HKEY_CURRENT_USER", path, u"Absent", u"",
         u"Indeterminate_OS_Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        if (c.reading) {
            EXPECT_EQ(
                lib->RegGetValue(fresh.env(), nullptr, fresh.string(c.root), fresh.string(c.subKey),
                                 fresh.string(c.valueName), fresh.string(c.machine)),
                nullptr);
        } else {
            lib->RegSetValue(fresh.env(), nullptr, fresh.string(c.root), fresh.string(c.subKey),
                             fresh.string(c.valueName), fresh.string(u"text"),
                             fresh.string(c.machine));
        }
        EXPECT_THROWN(fresh, zudlException, c.message);
        EXPECT_JVM_LEFT_CLEAN(fresh);
    }
}

// Strings of any length and content give a result or ZudlNativeException, and leave nothing
// held or open.
TEST_F(RegistryMethodsTest, LongAndOddStringsGiveAResultOrTheStatusName) {
    const std::u16string path = utf16(key.path());
    const std::u16string huge(100000, u'n');
    const struct {
        const char* name;
        std::u16string subKey, valueName, value;
        std::u16string writeMessage;  // empty when the write succeeds
        std::u16string readMessage;
    } cases[] = {
        {"value of 100000 characters", path, u"Huge", huge, u"", u"Indeterminate_OS_Error"},
        {"lone surrogates and U+FFFF", path, u"Odd",
         std::u16string{char16_t{0xD800}, u'a', char16_t{0xDC00}, char16_t{0xFFFF}}, u"", u""},
        {"value name of 100000 characters", path, huge, u"text", u"Indeterminate_OS_Error",
         u"Indeterminate_OS_Error"},
        {"subkey path of 100000 backslashes", std::u16string(100000, u'\\'), u"v", u"text",
         u"Indeterminate_OS_Error", u"Indeterminate_OS_Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        lib->RegSetValue(fresh.env(), nullptr, fresh.string(u"HKEY_CURRENT_USER"),
                         fresh.string(c.subKey), fresh.string(c.valueName), fresh.string(c.value),
                         fresh.string(u""));
        EXPECT_TRUE(fresh.pendingException().message == c.writeMessage);
        FakeJvm reader;
        jstring result = lib->RegGetValue(
            reader.env(), nullptr, reader.string(u"HKEY_CURRENT_USER"), reader.string(c.subKey),
            reader.string(c.valueName), reader.string(u""));
        EXPECT_EQ(result == nullptr, reader.exceptionPending());
        EXPECT_TRUE(reader.pendingException().message == c.readMessage);
        for (const FakeJvm* j : {&fresh, &reader}) {
            EXPECT_JVM_LEFT_CLEAN(*j);
        }
    }
}

// The value text is converted at the size the conversion reports for it; when that query or
// the conversion fails, the zero-filled buffer gives the empty text, which is written.
TEST_F(RegistryMethodsTest, TheValueTextIsConvertedAtTheSizeTheConversionReports) {
    // When the size query fails no conversion is tried, so one call is counted; when the
    // conversion itself fails, the query before it makes two.
    const struct {
        const char* name;
        int failingCall;
        int conversions;
    } cases[] = {
        {"size query fails", 1, 1},
        {"conversion fails", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lib->faultReset();
        // Planned after the reset, with call numbers counted from there: 1 is the size query, 2
        // the conversion.
        failOs(DUZ_WideCharToMultiByte, c.failingCall, ERROR_INVALID_PARAMETER);
        write(u"Text", u"hello");
        EXPECT_NOTHING_THROWN(jvm);
        EXPECT_EQ(osCalls(DUZ_WideCharToMultiByte), c.conversions);
        jstring result = read(u"Text");
        ASSERT_NE(result, nullptr);
        // Empty although "hello" was passed, and the read found a value, so the empty text really
        // was stored.
        EXPECT_TRUE(jvm.text(result).empty());
    }
}

TEST_F(RegistryMethodsTest, AFailedConversionOfTheReadValueGivesTheEmptyText) {
    // Written once, before any failure is planned, so the registry holds "hello" throughout and an
    // empty result can only come from the reading side.
    write(u"Text", u"hello");
    for (const int failingCall : {1, 2}) {
        SCOPED_TRACE(failingCall == 1 ? "size query fails" : "conversion fails");
        lib->faultReset();
        failOs(DUZ_MultiByteToWideChar, failingCall, ERROR_INVALID_PARAMETER);
        jstring result = read(u"Text");
        EXPECT_NOTHING_THROWN(jvm);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(jvm.text(result).empty());
        // Equal to the failing call's number, since nothing is converted after a failure: 1 for
        // the query, 2 for the conversion.
        EXPECT_EQ(osCalls(DUZ_MultiByteToWideChar), failingCall);
    }
}

}  // namespace
