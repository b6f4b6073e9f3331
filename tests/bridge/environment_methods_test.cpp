// GetEnv and PutEnv through the fake JVM.
#include <cstdlib>
#include <string>

#include "bridge_test.h"
#include "code_page.h"

namespace {

class EnvironmentMethodsTest : public BridgeTest {
protected:
    void put(const std::u16string& name, const std::u16string& value) {
        lib->PutEnv(env(), nullptr, str(name), str(value));
        EXPECT_NOTHING_THROWN(jvm);
    }
    std::u16string get(const std::u16string& name) {
        jstring result = lib->GetEnv(env(), nullptr, str(name));
        EXPECT_NOTHING_THROWN(jvm);
        return result ? jvm.text(result) : u"<null>";
    }
};

TEST_F(EnvironmentMethodsTest, PutEnvSetsAndRemovesWhatGetEnvReads) {
    put(u"DUZ_BRIDGE_VARIABLE", u"first value");
    EXPECT_TRUE(get(u"DUZ_BRIDGE_VARIABLE") == u"first value");
    EXPECT_TRUE(get(u"duz_bridge_variable") == u"first value") << "names match in any case";
    put(u"DUZ_BRIDGE_VARIABLE", u"");
    EXPECT_TRUE(get(u"DUZ_BRIDGE_VARIABLE").empty());
    EXPECT_TRUE(get(u"DUZ_BRIDGE_NEVER_SET").empty());
    // Name and value cross as bytes, both ways.
    EXPECT_EQ(jvm.callCount(JniFunction::GetStringChars), 0);
    EXPECT_EQ(jvm.callCount(JniFunction::NewString), 0);
}

// The modified UTF-8 bytes are handed on unchanged and come back unchanged, so text that is
// not ASCII survives the round trip, U+0000 included. Windows keeps the environment in UTF-16:
// the bytes come back as the ANSI code page turns them into characters and back, which keeps
// these whole in 1252 and 936; in the other code pages the variable is set and removed, and
// what GetEnv makes of the bytes that changed is not judged here.
TEST_F(EnvironmentMethodsTest, NameAndValueCrossAsTheirModifiedUtf8Bytes) {
    const std::u16string name(u"DUZ_BRIDGE_\u00e9\0X", 14);
    const std::u16string value(u"\u00e9\u20ac\0\U0001F600", 6);
    put(name, value);
#ifdef _WIN32
    const std::string nameBytes = modifiedUtf8(name);
    const std::string valueBytes = modifiedUtf8(value);
    const std::string valueKept = toAnsi(fromAnsi(valueBytes));
    if (toAnsi(fromAnsi(nameBytes)) != nameBytes || valueKept != valueBytes) {
        // Set, and gone once removed; its exact bytes are what the code page makes of them.
        const std::u16string stored = fromAnsi(nameBytes);
        const std::wstring wideName(stored.begin(), stored.end());
        wchar_t found[64] = {};
        EXPECT_GT(GetEnvironmentVariableW(wideName.c_str(), found, 64), 0u);
        put(name, u"");
        EXPECT_EQ(GetEnvironmentVariableW(wideName.c_str(), found, 64), 0u);
        return;
    }
#endif
    EXPECT_TRUE(get(name) == value);
    put(name, u"");
}

// The value is copied into the Java string while the environment is locked, so that a
// concurrent PutEnv cannot free it under the copy.
TEST_F(EnvironmentMethodsTest, GetEnvMakesItsStringUnderTheEnvironmentLock) {
    put(u"DUZ_BRIDGE_LOCKED", u"value");
    lib->faultReset();
    int heldWhileMade = -1;
    jvm.observe([&](JniFunction function) {
        if (function == JniFunction::NewStringUTF)
            heldWhileMade = osCalls(DUZ_lockEnvironment) - osCalls(DUZ_unlockEnvironment);
    });
    EXPECT_TRUE(get(u"DUZ_BRIDGE_LOCKED") == u"value");
    EXPECT_EQ(heldWhileMade, 1);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), osCalls(DUZ_unlockEnvironment));
}

TEST_F(EnvironmentMethodsTest, AStringThatCannotBeMadeStillUnlocksTheEnvironment) {
    jvm.failCall(JniFunction::NewStringUTF);
    EXPECT_EQ(lib->GetEnv(env(), nullptr, str(u"DUZ_BRIDGE_ANY")), nullptr);
    EXPECT_JVM_FAILURE(jvm, outOfMemoryError);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), 1);
    EXPECT_EQ(osCalls(DUZ_unlockEnvironment), 1);
}

}  // namespace
