#include "bridge_test.h"

#include <algorithm>
#include <iterator>

void BridgeTest::SetUp() {
    std::string error;
    lib = bridgeLibrary(&error);
    ASSERT_NE(lib, nullptr) << error;
    lib->faultReset();
    heldBefore_ = held();
}

void BridgeTest::TearDown() {
    if (!lib) return;
    EXPECT_EQ(jvm.heldStrings(), 0) << "strings taken from the JVM and not released";
    for (const std::string& misuse : jvm.misuses()) ADD_FAILURE() << "JNI misuse: " << misuse;
    expectHeldAsBefore(__FILE__, __LINE__, heldBefore_, held());
    lib->faultReset();
}

HeldCounts BridgeTest::held() const {
    return {lib->faultOpenHandles(), lib->faultOpenAllocations()};
}

int BridgeTest::routineCalls() const {
    // Taking and releasing strings and buffers is not yet the routine's work.
    const DuzOsCall preparation[] = {DUZ_malloc, DUZ_free, DUZ_WideCharToMultiByte,
                                     DUZ_MultiByteToWideChar};
    int calls = 0;
    for (int call = 0; call < DUZ_OS_CALL_COUNT; ++call)
        if (std::find(std::begin(preparation), std::end(preparation), call) ==
            std::end(preparation))
            calls += osCalls(static_cast<DuzOsCall>(call));
    return calls;
}

void BridgeTest::expectThrown(const std::string& className, const std::u16string& message) {
    const JavaThrowable thrown = jvm.pendingException();
    EXPECT_EQ(thrown.className, className);
    EXPECT_TRUE(thrown.message == message) << "message of " << message.size() << " units expected, "
                                           << thrown.message.size() << " found";
    EXPECT_TRUE(thrown.madeByLibrary);
    const std::vector<JniCall>& calls = jvm.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].function, JniFunction::NewObject);
    EXPECT_EQ(calls.back().function, JniFunction::Throw) << "throwing is not the last JNI call";
    EXPECT_EQ(calls.back().detail, className);
}

void BridgeTest::expectJvmFailure(const std::string& className) {
    const JavaThrowable thrown = jvm.pendingException();
    EXPECT_EQ(thrown.className, className);
    EXPECT_FALSE(thrown.madeByLibrary);
    EXPECT_EQ(jvm.callCount(JniFunction::Throw), 0);
}

void BridgeTest::expectNothingThrown() {
    EXPECT_FALSE(jvm.exceptionPending()) << jvm.pendingException().className;
    EXPECT_EQ(jvm.callCount(JniFunction::Throw), 0);
}

std::u16string utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}
