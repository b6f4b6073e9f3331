// Results made in byte form (GetEnv, getWindowsDirectory): bytes that are modified UTF-8 read as
// the JVM reads them, a four-byte UTF-8 sequence as its surrogate pair, every other byte as the
// ANSI code page reads it, and the JVM is never handed bytes outside the JNI contract.
#include <cstdlib>
#include <string>

#include "bridge_test.h"
#include "code_page.h"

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

// A character of the test's own code page whose bytes start no sequence, so that they are one run
// read by the code page: its first byte is 0x80 to 0xBF and none is ASCII. None in 65001, where
// every such run is invalid UTF-8.
std::string ownCharacterBytes() {
    for (const std::u16string& character : charactersOf(codePageText().text)) {
        const std::string bytes = toAnsi(character);
        const auto first = static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]);
        bool ascii = false;
        for (const char b : bytes) ascii = ascii || static_cast<unsigned char>(b) < 0x80;
        if (first >= 0x80 && first < 0xC0 && !ascii && fromAnsi(bytes) == character)
            return bytes;
    }
    return "";
}

const std::string ownCharacter = ownCharacterBytes();
const std::string ownCharacterTwice = ownCharacter + "x" + ownCharacter;

// A character of the code page whose second byte is ASCII, a backslash where the code page has
// one (as 932's ソ, 83 5C), in a path. None in 1252 and 65001, which have no such characters.
std::string pathWithAsciiTrail() {
    std::string found;
    for (const char trail : {'\\', '@', 'A', 't'})
        for (int lead = 0x81; lead <= 0xFE && found.empty(); ++lead) {
            const std::string pair{static_cast<char>(lead), trail};
            const std::u16string character = fromAnsi(pair);
            if (character.size() == 1 && character[0] != u'?' && character[0] != u'\x30fb' &&
                toAnsi(character) == pair)
                found = pair;
        }
    return found.empty() ? "" : "C:\\" + found + "\\" + found + "x";
}

const std::string asciiTrailPath = pathWithAsciiTrail();

std::string variableName(size_t index) { return "DUZ_BRIDGE_BYTES_" + std::to_string(index); }
const std::string ownCharacterName = "DUZ_BRIDGE_BYTES_OWN";
const std::string ownCharacterTwiceName = "DUZ_BRIDGE_BYTES_OWN_TWICE";
const std::string asciiTrailName = "DUZ_BRIDGE_BYTES_ASCII_TRAIL";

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
    setProcessVariable(ownCharacterName, ownCharacter.c_str());
    setProcessVariable(ownCharacterTwiceName, ownCharacterTwice.c_str());
    setProcessVariable(asciiTrailName, asciiTrailPath.c_str());
    return true;
}();

// Wine keeps the environment in UTF-16: in a code page that lacks some of the bytes, they are
// other bytes by the time the library reads them.
bool environmentHolds(const std::string& name, const char* bytes) {
    const char* held = std::getenv(name.c_str());
    return held && std::string(held) == bytes;
}

class ByteFormResultsTest : public BridgeTest {
protected:
    // GetEnv of the variable that holds the case's bytes.
    jstring getEnv(const std::string& caseName) {
        if (caseName == ownCharacterName || caseName == ownCharacterTwiceName ||
            caseName == asciiTrailName)
            return lib->GetEnv(env(), nullptr, str(utf16(caseName)));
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
        // The rows beyond modified UTF-8 read their bytes as code page 1252 does; the code
        // page's own character below takes their place in the others.
        if (!c.unchanged && ansiCodePage() != 1252) continue;
        if (!environmentHolds(variableName(i), c.bytes)) {
            ASSERT_NE(ansiCodePage(), 1252u);
            continue;  // Wine gave the variable other bytes on their way in
        }
        FakeJvm fresh;
        jstring value = lib->GetEnv(fresh.env(), nullptr, fresh.string(utf16(variableName(i))));
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(fresh.text(value) == c.text)
            << fresh.text(value).size() << " units, " << c.text.size() << " expected";
        EXPECT_EQ(fresh.callCount(JniFunction::NewStringUTF), c.unchanged ? 1 : 0);
        EXPECT_EQ(fresh.callCount(JniFunction::NewString), c.unchanged ? 0 : 1);
        EXPECT_FALSE(fresh.exceptionPending());
        EXPECT_JVM_LEFT_CLEAN(fresh);
    }
}

TEST_F(ByteFormResultsTest, TheCodePagesOwnCharacterIsReadAsTheCodePageReadsIt) {
    if (ownCharacter.empty())
        GTEST_SKIP() << "code page " << ansiCodePage() << " makes no bytes outside modified UTF-8 "
                     << "but four-byte sequences, which read as their surrogate pairs";
    ASSERT_TRUE(environmentHolds(ownCharacterName, ownCharacter.c_str()));
    jstring value = getEnv(ownCharacterName);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(jvm.text(value) == fromAnsi(ownCharacter)) << unitsOf(jvm.text(value));
    EXPECT_EQ(jvm.callCount(JniFunction::NewStringUTF), 0);
    EXPECT_EQ(jvm.callCount(JniFunction::NewString), 1);
    EXPECT_NOTHING_THROWN(jvm);
}

TEST_F(ByteFormResultsTest, ACharacterWhoseSecondByteIsAsciiStaysWhole) {
    if (asciiTrailPath.empty())
        GTEST_SKIP() << "code page " << ansiCodePage() << " has no character of two bytes";
    ASSERT_TRUE(environmentHolds(asciiTrailName, asciiTrailPath.c_str()));
    jstring value = getEnv(asciiTrailName);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(jvm.text(value) == fromAnsi(asciiTrailPath)) << unitsOf(jvm.text(value));
    EXPECT_NOTHING_THROWN(jvm);
}

// Each run of bytes that starts no sequence is converted at once, so that a code page of
// two-byte characters reads its pairs; should the conversion fail, each byte is the character
// of its own number.
TEST_F(ByteFormResultsTest, RunsOfOtherBytesAreConvertedTogether) {
    if (ownCharacter.empty()) GTEST_SKIP() << "no bytes of the code page start no sequence";
    jstring value = getEnv(ownCharacterTwiceName);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(jvm.text(value) == fromAnsi(ownCharacterTwice));
    EXPECT_EQ(osCalls(DUZ_MultiByteToWideChar), 2);

    lib->faultReset();
    failOs(DUZ_MultiByteToWideChar, 1, ERROR_INVALID_PARAMETER);
    value = getEnv(ownCharacterName);
    ASSERT_NE(value, nullptr);
    std::u16string eachByte;
    for (const char b : ownCharacter) eachByte += static_cast<char16_t>(static_cast<unsigned char>(b));
    EXPECT_TRUE(jvm.text(value) == eachByte) << unitsOf(jvm.text(value));
    EXPECT_EQ(osCalls(DUZ_MultiByteToWideChar), 1);
    EXPECT_NOTHING_THROWN(jvm);
}

TEST_F(ByteFormResultsTest, CharactersWithoutMemoryRaiseOutOfMemoryError) {
    if (ownCharacter.empty()) GTEST_SKIP() << "no bytes of the code page start no sequence";
    failOs(DUZ_malloc, 1);
    EXPECT_EQ(getEnv(ownCharacterName), nullptr);
    EXPECT_THROWN(jvm, outOfMemoryError, noMemoryMessage);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), osCalls(DUZ_unlockEnvironment));
    EXPECT_EQ(jvm.callCount(JniFunction::NewString), 0);
}

TEST_F(ByteFormResultsTest, AStringTheJvmCannotMakeFreesTheCharacters) {
    if (ownCharacter.empty()) GTEST_SKIP() << "no bytes of the code page start no sequence";
    jvm.failCall(JniFunction::NewString);
    EXPECT_EQ(getEnv(ownCharacterName), nullptr);
    EXPECT_JVM_FAILURE(jvm, outOfMemoryError);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), osCalls(DUZ_unlockEnvironment));
}

}  // namespace
