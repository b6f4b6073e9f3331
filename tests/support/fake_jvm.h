// A Java virtual machine as far as the library's native methods need one: a JNIEnv whose
// function table implements the JNI functions the bridge calls, records every call, every
// string handed out and released, every class and method looked up and every object made and
// thrown, and notes each misuse (a call made while an exception is pending, a release that does
// not match what was handed out, a null class or constructor, a reference it never made, a JNI
// function it does not provide). Any of its functions can be made to fail as the JVM fails it.
// One thread at a time.
#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class JniFunction {
    GetStringUTFChars,
    ReleaseStringUTFChars,
    GetStringChars,
    ReleaseStringChars,
    GetStringLength,
    NewStringUTF,
    NewString,
    FindClass,
    GetMethodID,
    NewObject,
    Throw,
    NewByteArray,
    GetArrayLength,
    GetByteArrayRegion,
    SetByteArrayRegion,
};

const char* jniFunctionName(JniFunction function);

struct JniCall {
    JniFunction function;
    // FindClass: the class name; GetMethodID: the method name and signature; NewObject and
    // Throw: the object's class name; the others: empty.
    std::string detail;
};

// A string argument of a constructor, which may be null.
struct JavaText {
    bool null = true;
    std::u16string text;
    bool operator==(const JavaText&) const = default;
};

// What RegistryException's constructor was given.
struct RegistryFailure {
    jint status = 0;
    JavaText statusName, machine, root, path, valueName;
    // Made for a registry file instead: the file's name, the line and the problem.
    JavaText file, problem;
    jlong line = 0;
};

// A thrown object as the test sees it.
struct JavaThrowable {
    std::string className;  // "java/lang/NullPointerException"
    std::u16string message;
    bool madeByLibrary;  // made by the library with NewObject, not by the fake JVM itself
    RegistryFailure registry;  // for RegistryException, made with its constructor for the native side
};

struct FakeJvmState;

class FakeJvm {
public:
    FakeJvm();
    ~FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;

    JNIEnv* env();

    // A Java string of UTF-16 units, as Java passes one to a native method.
    jstring string(const std::u16string& text);
    // The text of a string the library made; a misuse for anything else.
    std::u16string text(jstring string) const;
    // A Java byte array of the bytes.
    jbyteArray byteArray(const std::vector<unsigned char>& bytes);
    // The bytes of an array the library made; a misuse for anything else.
    std::vector<unsigned char> bytes(jbyteArray array) const;

    // The nth call from now (1 = the next) of the function fails as the JVM fails it: null
    // (or 0) with an exception pending: NoClassDefFoundError for FindClass, NoSuchMethodError
    // for GetMethodID, OutOfMemoryError for the others.
    void failCall(JniFunction function, int nth = 1);
    // Called on every JNI call, before the fake answers it.
    void observe(std::function<void(JniFunction)> observer);

    const std::vector<JniCall>& calls() const;
    int callCount(JniFunction function) const;
    bool exceptionPending() const;
    // The pending exception; empty class name when there is none.
    JavaThrowable pendingException() const;
    // Strings handed out by GetStringUTFChars or GetStringChars and not released.
    int heldStrings() const;
    const std::vector<std::string>& misuses() const;

private:
    std::unique_ptr<FakeJvmState> state_;
};
