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

    // The library raised the exception as its last JNI call: NewObject of the class with the
    // message, then Throw.
    void expectThrown(const std::string& className, const std::u16string& message);
    // The JVM's own exception of the class is pending, and the library raised nothing itself.
    void expectJvmFailure(const std::string& className);
    void expectNothingThrown();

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

// ASCII text as UTF-16, for comparing results.
std::u16string utf16(const std::string& ascii);
