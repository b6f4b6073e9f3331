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

// What the bridge's RegGetValue must do beside the read, written out by hand: the four names
// taken in byte form, the empty machine name made none, a zero-filled value buffer of 4096
// bytes from the runtime heap, the value's text placed in it as the read would leave it, the
// names released, the text converted to UTF-16 in two passes (size, then convert) into a
// buffer of its own, a Java string made of it and both buffers freed.
extern "C" JNIEXPORT jstring JNICALL Java_BridgeBench_requiredSteps(JNIEnv* env, jclass, jstring root,
                                                                    jstring subKey, jstring valueName,
                                                                    jstring machine) {
    const jstring strings[] = {root, subKey, valueName, machine};
    const char* texts[4] = {};
    for (int i = 0; i < 4; ++i) texts[i] = env->GetStringUTFChars(strings[i], nullptr);
    const char* const machineOrLocal = texts[3][0] ? texts[3] : nullptr;
    char* buffer = static_cast<char*>(os::malloc(REG_VALUE_BUFFER_SIZE));
    std::memset(buffer, 0, REG_VALUE_BUFFER_SIZE);
    if (!machineOrLocal) std::memcpy(buffer, kValueText, sizeof kValueText);
    for (int i = 0; i < 4; ++i) env->ReleaseStringUTFChars(strings[i], texts[i]);
    const int needed = os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, buffer, -1, nullptr, 0);
    auto* chars = static_cast<WCHAR*>(os::malloc(static_cast<size_t>(needed) * sizeof(WCHAR)));
    const int converted = os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, buffer, -1, chars, needed);
    os::free(buffer);
    const jstring result = env->NewString(reinterpret_cast<const jchar*>(chars), converted - 1);
    os::free(chars);
    return result;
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
