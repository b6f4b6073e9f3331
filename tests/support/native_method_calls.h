// Every native method that takes strings, with arguments that it accepts, so that a table can
// make any one of them null or fail.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bridge_library.h"
#include "fake_jvm.h"

struct StringParameter {
    const char* name;      // the Java parameter's name
    bool codePageForm;     // taken with GetStringChars rather than GetStringUTFChars
    std::u16string value;  // a value the method accepts
};

struct NativeMethodCall {
    const char* method;
    std::vector<StringParameter> parameters;
    // Calls the method with the strings, in the parameters' order.
    std::function<void(const BridgeLibrary&, JNIEnv*, const std::vector<jstring>&)> call;
};

// The methods, their values naming things below the registry path given.
std::vector<NativeMethodCall> nativeMethodCalls(const std::u16string& registryPath);

// The strings of the parameters' values, made in the fake JVM; the one at index nullAt (if
// any) is a null reference.
std::vector<jstring> argumentsOf(FakeJvm& jvm, const NativeMethodCall& method, int nullAt = -1);
