// The frame of a bridge test: the loaded library, a fresh fake JVM, no planned failure left
// behind, and at the end no string held, no heap block or registry handle left open and no
// misuse of the JNI.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bridge_library.h"
#include "fake_jvm.h"
#include "nothing_held.h"

class BridgeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    JNIEnv* env() { return jvm.env(); }
    jstring str(const std::u16string& text) { return jvm.string(text); }
    // The nth call from now of the os layer's function fails with the code.
    void failOs(DuzOsCall call, int nth = 1, int32_t code = 0) {
        lib->faultFail(call, nth, code, 0);
    }
    int osCalls(DuzOsCall call) const { return lib->faultCallCount(call); }
    // Calls of the os layer that do a method's work (every one but the heap and the code-page
    // conversions) since the last reset.
    int routineCalls() const;

    const BridgeLibrary* lib = nullptr;
    FakeJvm jvm;

private:
    // What the loaded library's fault layer holds.
    HeldCounts held() const;
    HeldCounts heldBefore_;
};

constexpr const char* zudlException = "vormak/kelbry/zud/zudl/ZudlNativeException";
constexpr const char* nullPointerException = "java/lang/NullPointerException";
constexpr const char* outOfMemoryError = "java/lang/OutOfMemoryError";
// The message of the OutOfMemoryError that the library raises for a failed allocation.
constexpr const char16_t* noMemoryMessage = u"no memory for a native buffer";

// What Java receives from a native method's call through a fake JVM, each check reported at the
// caller's line:
// the library made and threw the exception of the class with the message, and made no JNI call
// while it was pending (the fake JVM notes such a call as a misuse);
#define EXPECT_THROWN(jvm, className, message) \
    expectThrown(__FILE__, __LINE__, jvm, className, message)
// the JVM's own exception of the class is pending, and the library threw nothing itself;
#define EXPECT_JVM_FAILURE(jvm, className) expectJvmFailure(__FILE__, __LINE__, jvm, className)
// nothing is pending and nothing was thrown.
#define EXPECT_NOTHING_THROWN(jvm) expectNothingThrown(__FILE__, __LINE__, jvm)
// every string taken from the JVM was released, and the JNI was used as it must be.
#define EXPECT_JVM_LEFT_CLEAN(jvm) expectJvmLeftClean(__FILE__, __LINE__, jvm)

void expectThrown(const char* file, int line, const FakeJvm& jvm, const std::string& className,
                  const std::u16string& message);
void expectJvmFailure(const char* file, int line, const FakeJvm& jvm,
                      const std::string& className);
void expectNothingThrown(const char* file, int line, const FakeJvm& jvm);
void expectJvmLeftClean(const char* file, int line, const FakeJvm& jvm);

// ASCII text as UTF-16, for comparing results.
std::u16string utf16(const std::string& ascii);
