// The C++ side of the bridge benchmark: regGetValue called in a loop from C++, timed here, so
// that the Java harness can set it beside the same read made through the bridge. The library
// reaches the stand-ins' shared library as the JNI library does: both read the one registry.
#include <jni.h>

#include <chrono>
#include <cstring>

#include "bench_keys.h"
#include "os.h"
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

// Writes the value into the stand-in registry; returns the status.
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

namespace {

// How the value's text comes into the value buffer: by the read itself, or placed there as the
// read would leave it.
enum class Fill { READ, PLACED };

// The bridge's RegGetValue written out by hand, with the checks that the bridge makes: the four
// names taken in byte form, each checked for null before and after it is taken, the empty
// machine name made none, a zero-filled value buffer of 4096 bytes from the runtime heap,
// checked, the value's text brought into it, the names released, the text converted to UTF-16
// in two passes (the count n, then the conversion into n + 1 units of a checked buffer of their
// own), a Java string made of it and both buffers freed. A failure returns null, with
// everything taken released: a benchmark has no exception to raise.
jstring bridgeSteps(JNIEnv* env, const jstring (&strings)[4], Fill fill) {
    const char* texts[4] = {};
    int taken = 0;
    while (taken < 4 && strings[taken] && (texts[taken] = env->GetStringUTFChars(strings[taken], nullptr)))
        ++taken;
    char* buffer = taken == 4 ? static_cast<char*>(os::malloc(REG_VALUE_BUFFER_SIZE)) : nullptr;
    bool filled = false;
    if (buffer) {
        std::memset(buffer, 0, REG_VALUE_BUFFER_SIZE);
        const char* const machineOrLocal = texts[3][0] ? texts[3] : nullptr;
        if (fill == Fill::READ) {
            filled = regGetValue(texts[0], texts[1], texts[2], buffer, machineOrLocal) == REG_STATUS_OK;
        } else {
            if (!machineOrLocal) std::memcpy(buffer, kValueText, sizeof kValueText);
            filled = true;
        }
    }
    for (int i = 0; i < taken; ++i) env->ReleaseStringUTFChars(strings[i], texts[i]);
    if (!filled) {
        os::free(buffer);
        return nullptr;
    }
    const int needed = os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, buffer, -1, nullptr, 0);
    const size_t units = static_cast<size_t>(needed > 0 ? needed : 0) + 1;
    auto* chars = static_cast<WCHAR*>(os::malloc(units * sizeof(WCHAR)));
    const int converted =
        chars && needed > 0 ? os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, buffer, -1, chars, needed) : 0;
    os::free(buffer);
    if (!chars) return nullptr;
    const jstring result = env->NewString(reinterpret_cast<const jchar*>(chars), converted > 0 ? converted - 1 : 0);
    os::free(chars);
    return result;
}

}  // namespace

// What the bridge's RegGetValue must do beside the read: its steps by hand, the value's text
// placed in the buffer instead of read.
extern "C" JNIEXPORT jstring JNICALL Java_BridgeBench_requiredSteps(JNIEnv* env, jclass, jstring root,
                                                                    jstring subKey, jstring valueName,
                                                                    jstring machine) {
    return bridgeSteps(env, {root, subKey, valueName, machine}, Fill::PLACED);
}

// The bridge's RegGetValue by hand, the read included: what a native method doing only its
// required steps costs.
extern "C" JNIEXPORT jstring JNICALL Java_BridgeBench_stepsWithRead(JNIEnv* env, jclass, jstring root,
                                                                    jstring subKey, jstring valueName,
                                                                    jstring machine) {
    return bridgeSteps(env, {root, subKey, valueName, machine}, Fill::READ);
}

// A plain C function of the bridge's shape (four names in, the value's text out) for JNA to
// call: JNA's own cost for a call like the bridge's.
extern "C" JNIEXPORT const char* duzBenchSameShape(const char*, const char*, const char*, const char*) {
    return kValueText;
}

// The stand-in registry's wide functions under C names, for JNA to reach as a Java program
// without the Registry class would reach advapi32's.
extern "C" JNIEXPORT LONG duzRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                           PHKEY result) {
    return os::RegOpenKeyExW(key, subKey, options, access, result);
}

extern "C" JNIEXPORT LONG duzRegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved,
                                             LPWSTR keyClass, DWORD options, REGSAM access,
                                             LPSECURITY_ATTRIBUTES security, PHKEY result,
                                             LPDWORD disposition) {
    return os::RegCreateKeyExW(key, subKey, reserved, keyClass, options, access, security, result,
                               disposition);
}

extern "C" JNIEXPORT LONG duzRegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved,
                                              LPDWORD type, LPBYTE data, LPDWORD size) {
    return os::RegQueryValueExW(key, name, reserved, type, data, size);
}

extern "C" JNIEXPORT LONG duzRegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                            const BYTE* data, DWORD size) {
    return os::RegSetValueExW(key, name, reserved, type, data, size);
}

extern "C" JNIEXPORT LONG duzRegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize,
                                           LPDWORD reserved, LPWSTR keyClass, LPDWORD classSize,
                                           PFILETIME lastWrite) {
    return os::RegEnumKeyExW(key, index, name, nameSize, reserved, keyClass, classSize, lastWrite);
}

extern "C" JNIEXPORT LONG duzRegCloseKey(HKEY key) { return os::RegCloseKey(key); }
