// Results made in byte form (GetEnv, getWindowsDirectory): bytes that are modified UTF-8 read as
// the JVM reads them, a four-byte UTF-8 sequence as its surrogate pair, every other byte as the
// ANSI code page reads it, and the JVM is never handed bytes outside the JNI contract.
#include <cstdlib>
#include <string>

#include "bridge_test.h"

namespace {

struct ByteFormCase {
    const char* name;
    const char* bytes;
    std::u16string text;
    bool unchanged;  // modified UTF-8, handed to NewStringUTF as it is
};

const ByteFormCase byteFormCases[] = {
    {"ASCII", "C:\\Users\\Public", u"C:\\Users\\Public", true},
    {"two bytes", "caf\xc3\xa9", u"caf\u00e9", true},
    {"three bytes", "\xe2\x82\xac 5", u"\u20ac 5", true},
    {"U+0000 as C0 80", "a\xc0\x80z", std::u16string(u"a\0z", 3), true},
    {"surrogate pair in six bytes", "a\xed\xa0\xbd\xed\xb8\x80z", u"a\U0001F600z", true},
    {"a lone surrogate in three bytes", "\xed\xa0\xbd", u"\xd83d", true},
    {"1252 right single quote", "C:\\Users\\O\x92" "Brien\\AppData",
     u"C:\\Users\\O\u2019Brien\\AppData", false},
    {"1252 degree sign", "25\xb0" "C", u"25\u00b0C", false},
    {"1252 letters", "\xe9t\xe9", u"\u00e9t\u00e9", false},
    {"1252 signs in a row", "\x80\xa3\xa9\xab\xbb", u"\u20ac\u00a3\u00a9\u00ab\u00bb", false},
    {"bytes that 1252 leaves undefined", "\x81\x8d\x8f\x90\x9d", u"\u0081\u008d\u008f\u0090\u009d",
     false},
    {"four-byte UTF-8", "a\xf0\x9f\x98\x80" "bcd", u"a\U0001F600bcd", false},
    {"four-byte UTF-8 beside 1252", "\x92\xf0\x9f\x98\x80\x92", u"\u2019\U0001F600\u2019", false},
    {"four bytes beyond U+10FFFF", "\xf4\x90\x80\x80", u"\u00f4\u0090\u20ac\u20ac", false},
    {"four-byte sequence cut short", "\xf0\x9f\x98" "x", u"\u00f0\u0178\u02dcx", false},
    {"three-byte sequence cut short", "\xe2\x82" "x", u"\u00e2\u201ax", false},
    {"lead byte at the end", "caf\xc3", u"caf\u00c3", false},
    {"longer form of A", "\xc1\x81", u"\u00c1\u0081", false},
    {"longer form of a slash", "\xe0\x80\xaf", u"\u00e0\u20ac\u00af", false},
    {"valid sequence between 1252", "\xb0\xc3\xa9\xb0", u"\u00b0\u00e9\u00b0", false},
    {"FE and FF", "\xfe\xff", u"\u00fe\u00ff", false},
};

std::string variableName(size_t index) { return "DUZ_BRIDGE_BYTES_" + std::to_string(index); }

void setProcessVariable(const std::string& name, const char* bytes) {
#ifdef _WIN32
    // The library's getenv is the runtime's, which this program shares.
    _putenv((name + "=" + bytes).c_str());
#else
    setenv(name.c_str(), bytes, 1);
#endif
}

// In the environment before the library is loaded, so that the Linux stand-in's copy, taken at
// load, holds them as well.
[[maybe_unused]] const bool variablesSet = [] {
    for (size_t i = 0; i < std::size(byteFormCases); ++i)
        setProcessVariable(variableName(i), byteFormCases[i].bytes);
    return true;
}();

class ByteFormResultsTest : public BridgeTest {
protected:
    // GetEnv of the variable that holds the case's bytes.
    jstring getEnv(const std::string& caseName) {
        for (size_t i = 0; i < std::size(byteFormCases); ++i)
            if (caseName == byteFormCases[i].name)
                return lib->GetEnv(env(), nullptr, str(utf16(variableName(i))));
        ADD_FAILURE() << "no case " << caseName;
        return nullptr;
    }
};

TEST_F(ByteFormResultsTest, GetEnvLosesNoCharacter) {
    for (size_t i = 0; i < std::size(byteFormCases); ++i) {
        const ByteFormCase& c = byteFormCases[i];
        SCOPED_TRACE(c.name);
        FakeJvm fresh;
        jstring value = lib->GetEnv(fresh.env(), nullptr, fresh.string(utf16(variableName(i))));
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(fresh.text(value) == c.text)
            << fresh.text(value).size() << " units, " << c.text.size() << " expected";
        EXPECT_EQ(fresh.callCount(JniFunction::NewStringUTF), c.unchanged ? 1 : 0);
        EXPECT_EQ(fresh.callCount(JniFunction::NewString), c.unchanged ? 0 : 1);
        EXPECT_FALSE(fresh.exceptionPending());
        EXPECT_EQ(fresh.heldStrings(), 0);
        for (const std::string& misuse : fresh.misuses()) ADD_FAILURE() << "JNI misuse: " << misuse;
    }
}

// Each run of bytes that starts no sequence is converted at once, so that a code page of
// two-byte characters reads its pairs; should the conversion fail, each byte is the character
// of its own number.
TEST_F(ByteFormResultsTest, RunsOfOtherBytesAreConvertedTogether) {
    jstring value = getEnv("four-byte UTF-8 beside 1252");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(osCalls(DUZ_MultiByteToWideChar), 2);

    lib->faultReset();
    failOs(DUZ_MultiByteToWideChar, 1, ERROR_INVALID_PARAMETER);
    value = getEnv("1252 signs in a row");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(jvm.text(value) == u"\u0080\u00a3\u00a9\u00ab\u00bb");
    EXPECT_EQ(osCalls(DUZ_MultiByteToWideChar), 1);
    expectNothingThrown();
}

TEST_F(ByteFormResultsTest, CharactersWithoutMemoryRaiseOutOfMemoryError) {
    failOs(DUZ_malloc, 1);
    EXPECT_EQ(getEnv("1252 right single quote"), nullptr);
    expectThrown(outOfMemoryError, noMemoryMessage);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), osCalls(DUZ_unlockEnvironment));
    EXPECT_EQ(jvm.callCount(JniFunction::NewString), 0);
}

TEST_F(ByteFormResultsTest, AStringTheJvmCannotMakeFreesTheCharacters) {
    jvm.failCall(JniFunction::NewString);
    EXPECT_EQ(getEnv("1252 right single quote"), nullptr);
    expectJvmFailure(outOfMemoryError);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), osCalls(DUZ_unlockEnvironment));
}

}  // namespace
