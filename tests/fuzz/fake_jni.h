// A JNI environment of our own, enough for the bridge's string hand-over: Java strings are
// plain records, every string handed out is an exact-size heap copy (so ASan sees a read past
// it), and the environment counts what is held and records the exception thrown. The fuzzers
// keep this one rather than the bridge tests' FakeJvm (tests/support/fake_jvm.h), which records
// every call for the tests to read back: over millions of runs that record grows without end
// and slows each run, while a fuzzer needs only the counts here.
#pragma once

#include <jni.h>

#include <string>

struct FakeString {
    std::u16string units;  // what GetStringChars hands out, without a terminator
    std::string utf;       // what GetStringUTFChars hands out, zero-terminated
    bool refuse = false;   // GetStringUTFChars and GetStringChars fail, as when memory is short
};

struct FuzzJvm {
    JNINativeInterface_ table{};
    JNIEnv env{};
    int held = 0;                 // strings handed out and not released
    std::string thrownClass;      // the class of the pending exception, empty when none
    std::u16string made;          // the characters of the last NewString
    std::string madeUtf;          // the bytes of the last NewStringUTF
    int newStrings = 0;           // calls of NewString and NewStringUTF
};

// Sets up the environment's function table; the calls through it reach this environment.
void initFuzzJvm(FuzzJvm& jvm);

inline jstring fakeString(FakeString& string) { return reinterpret_cast<jstring>(&string); }
