#include "fake_jni.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The environment a call came through; one at a time.
FuzzJvm* current = nullptr;

// The argument is ignored: the last initFuzzJvm decides which environment is updated.
FuzzJvm& jvmOf(JNIEnv*) { return *current; }

// Valid for a jstring from fakeString; one from newString or newStringUTF points at a lone char,
// not at a FakeString.
FakeString& stringOf(jstring string) { return *reinterpret_cast<FakeString*>(string); }

// Handed-out and made objects: any address that is not null does.
jobject someObject() {
    static char object;
    return reinterpret_cast<jobject>(&object);
}

// A copy of exactly the count of units in a block of its own, so that AddressSanitizer sees a
// read past them, counted as held until it is given back.
template <class Unit>
const Unit* handOut(JNIEnv* env, const Unit* units, size_t count, jboolean* isCopy) {
    const size_t bytes = count * sizeof(Unit);
    auto* copy = static_cast<Unit*>(std::malloc(bytes ? bytes : 1));
    if (bytes) std::memcpy(copy, units, bytes);
    if (isCopy) *isCopy = JNI_TRUE;
    ++jvmOf(env).held;
    return copy;
}

template <class Unit>
void giveBack(JNIEnv* env, const Unit* copy) {
    std::free(const_cast<Unit*>(copy));
    --jvmOf(env).held;
}

// The modified UTF-8 comes with its terminator, the units without one.
const char* JNICALL getStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    const FakeString& s = stringOf(string);
    return s.refuse ? nullptr : handOut(env, s.utf.c_str(), s.utf.size() + 1, isCopy);
}

void JNICALL releaseStringUTFChars(JNIEnv* env, jstring, const char* chars) {
    giveBack(env, chars);
}

jsize JNICALL getStringLength(JNIEnv*, jstring string) {
    return static_cast<jsize>(stringOf(string).units.size());
}

const jchar* JNICALL getStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    const FakeString& s = stringOf(string);
    if (s.refuse) return nullptr;
    return handOut(env, reinterpret_cast<const jchar*>(s.units.data()), s.units.size(), isCopy);
}

void JNICALL releaseStringChars(JNIEnv* env, jstring, const jchar* chars) { giveBack(env, chars); }

jstring JNICALL newStringUTF(JNIEnv* env, const char* bytes) {
    jvmOf(env).madeUtf = bytes;
    ++jvmOf(env).newStrings;
    return reinterpret_cast<jstring>(someObject());
}

jstring JNICALL newString(JNIEnv* env, const jchar* chars, jsize length) {
    jvmOf(env).made.assign(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    ++jvmOf(env).newStrings;
    return reinterpret_cast<jstring>(someObject());
}

jclass JNICALL findClass(JNIEnv* env, const char* name) {
    // Recorded at the lookup, because throwObject receives an object that carries no class.
    jvmOf(env).thrownClass = name;
    return reinterpret_cast<jclass>(someObject());
}

jmethodID JNICALL getMethodID(JNIEnv*, jclass, const char*, const char*) {
    return reinterpret_cast<jmethodID>(someObject());
}

// The C++ NewObject of jni.h goes through NewObjectV.
jobject JNICALL newObjectV(JNIEnv*, jclass, jmethodID, va_list) { return someObject(); }

jint JNICALL throwObject(JNIEnv*, jthrowable) { return 0; }

}  // namespace

void initFuzzJvm(FuzzJvm& jvm) {
    jvm.table.GetStringUTFChars = getStringUTFChars;
    jvm.table.ReleaseStringUTFChars = releaseStringUTFChars;
    jvm.table.GetStringLength = getStringLength;
    jvm.table.GetStringChars = getStringChars;
    jvm.table.ReleaseStringChars = releaseStringChars;
    jvm.table.NewStringUTF = newStringUTF;
    jvm.table.NewString = newString;
    jvm.table.FindClass = findClass;
    jvm.table.GetMethodID = getMethodID;
    jvm.table.NewObjectV = newObjectV;
    jvm.table.Throw = throwObject;
    jvm.env.functions = &jvm.table;
    // The pointer is kept, so the FuzzJvm must outlive the calls.
    current = &jvm;
}
