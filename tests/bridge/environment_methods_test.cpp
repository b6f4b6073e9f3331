// GetEnv and PutEnv through the fake JVM.
#include <string>

#include "bridge_test.h"

namespace {

class EnvironmentMethodsTest : public BridgeTest {
protected:
    void put(const std::u16string& name, const std::u16string& value) {
        lib->PutEnv(env(), nullptr, str(name), str(value));
        expectNothingThrown();
    }
    std::u16string get(const std::u16string& name) {
        jstring result = lib->GetEnv(env(), nullptr, str(name));
        expectNothingThrown();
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
// not ASCII survives the round trip, U+0000 included.
TEST_F(EnvironmentMethodsTest, NameAndValueCrossAsTheirModifiedUtf8Bytes) {
    const std::u16string name(u"DUZ_BRIDGE_\u00e9\0X", 14);
    const std::u16string value(u"\u00e9\u20ac\0\U0001F600", 6);
    put(name, value);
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
    expectJvmFailure(outOfMemoryError);
    EXPECT_EQ(osCalls(DUZ_lockEnvironment), 1);
    EXPECT_EQ(osCalls(DUZ_unlockEnvironment), 1);
}

}  // namespace
