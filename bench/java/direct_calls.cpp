// The C++ side of the bridge benchmark: regGetValue called in a loop from C++, timed here, so
// that the Java harness can set it beside the same read made through the bridge.
#include <jni.h>

#include <chrono>

#include "registry_lib.h"

namespace {

// The four names, held as byte strings for the length of one call.
struct Names {
    JNIEnv* env;
    jstring root, subKey, valueName;
    const char *rootText, *subKeyText, *valueNameText;

    Names(JNIEnv* e, jstring r, jstring s, jstring v)
        : env(e), root(r), subKey(s), valueName(v), rootText(e->GetStringUTFChars(r, nullptr)),
          subKeyText(e->GetStringUTFChars(s, nullptr)), valueNameText(e->GetStringUTFChars(v, nullptr)) {}
    ~Names() {
        env->ReleaseStringUTFChars(root, rootText);
        env->ReleaseStringUTFChars(subKey, subKeyText);
        env->ReleaseStringUTFChars(valueName, valueNameText);
    }
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
};

}  // namespace

// Writes the value into this library's own copy of the stand-in registry; returns the status.
extern "C" JNIEXPORT jint JNICALL Java_BridgeBench_directSetValue(JNIEnv* env, jclass, jstring root,
                                                                  jstring subKey, jstring valueName,
                                                                  jstring text) {
    const Names names(env, root, subKey, valueName);
    const char* textBytes = env->GetStringUTFChars(text, nullptr);
    const RegStatus status =
        regSetExpandString(names.rootText, names.subKeyText, names.valueNameText, textBytes, nullptr);
    env->ReleaseStringUTFChars(text, textBytes);
    return status;
}

// Reads the value the given number of times; returns the nanoseconds that took, or -1 when a
// read failed.
extern "C" JNIEXPORT jlong JNICALL Java_BridgeBench_directGetValueNanos(JNIEnv* env, jclass, jstring root,
                                                                        jstring subKey, jstring valueName,
                                                                        jint calls) {
    const Names names(env, root, subKey, valueName);
    char buffer[REG_VALUE_BUFFER_SIZE];
    const auto start = std::chrono::steady_clock::now();
    for (jint i = 0; i < calls; ++i)
        if (regGetValue(names.rootText, names.subKeyText, names.valueNameText, buffer, nullptr) != REG_STATUS_OK)
            return -1;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}
