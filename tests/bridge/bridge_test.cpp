#include "bridge_test.h"

#include <algorithm>
#include <iterator>

void BridgeTest::SetUp() {
    std::string error;
    lib = bridgeLibrary(&error);
    // A failed assertion here skips the test body, but TearDown still runs, hence its own test for
    // null.
    ASSERT_NE(lib, nullptr) << error;
    lib->faultReset();
    // The library stays loaded from test to test, so what counts is the change from this point,
    // not a total of zero.
    heldBefore_ = held();
}

void BridgeTest::TearDown() {
    if (!lib) return;
    EXPECT_JVM_LEFT_CLEAN(jvm);
    expectHeldAsBefore(__FILE__, __LINE__, heldBefore_, held());
    lib->faultReset();
}

HeldCounts BridgeTest::held() const {
    return {lib->faultOpenHandles(), lib->faultOpenAllocations()};
}

// Counts by exclusion, so a function newly added to the os layer counts as routine work unless it
// is listed as preparation.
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

void expectThrown(const char* file, int line, const FakeJvm& jvm, const std::string& className,
                  const std::u16string& message) {
    // The trace adds the caller's file and line to each failure below, which would otherwise point
    // only into this function.
    const testing::ScopedTrace trace(file, line, "exception thrown: " + className);
    const JavaThrowable thrown = jvm.pendingException();
    EXPECT_EQ(thrown.className, className);
    // Compared as a plain bool, with the text printed by hand. Each UTF-16 unit is narrowed to a
    // char, so the printed text is exact for ASCII only.
    EXPECT_TRUE(thrown.message == message)
        << "message of " << message.size() << " units expected, " << thrown.message.size()
        << " found: " << std::string(thrown.message.begin(), thrown.message.end());
    EXPECT_TRUE(thrown.madeByLibrary) << "the pending exception is the JVM's own";
    for (const std::string& misuse : jvm.misuses()) ADD_FAILURE() << "JNI misuse: " << misuse;
}

void expectJvmFailure(const char* file, int line, const FakeJvm& jvm,
                      const std::string& className) {
    const testing::ScopedTrace trace(file, line, "JVM failure: " + className);
    const JavaThrowable thrown = jvm.pendingException();
    EXPECT_EQ(thrown.className, className);
    EXPECT_FALSE(thrown.madeByLibrary);
    // An exception can be pending because a JNI call failed, so the count of Throw calls shows
    // that the library did not add its own.
    EXPECT_EQ(jvm.callCount(JniFunction::Throw), 0);
}

void expectJvmLeftClean(const char* file, int line, const FakeJvm& jvm) {
    const testing::ScopedTrace trace(file, line, "the JVM left clean");
    EXPECT_EQ(jvm.heldStrings(), 0) << "strings taken from the JVM and not released";
    for (const std::string& misuse : jvm.misuses()) ADD_FAILURE() << "JNI misuse: " << misuse;
}

void expectNothingThrown(const char* file, int line, const FakeJvm& jvm) {
    const testing::ScopedTrace trace(file, line, "nothing thrown");
    EXPECT_FALSE(jvm.exceptionPending()) << jvm.pendingException().className;
    // Catches an exception that was thrown and then cleared, which the check for a pending one
    // would miss.
    EXPECT_EQ(jvm.callCount(JniFunction::Throw), 0);
}

std::u16string utf16(const std::string& ascii) {
    // Each char becomes one unit without decoding. Beyond ASCII this breaks: where char is signed,
    // the byte E9 would become FFE9.
    return std::u16string(ascii.begin(), ascii.end());
}
