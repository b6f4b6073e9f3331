// GetEnv and PutEnv: the runtime library's copy of the process environment.
#include <cstring>
#include <iterator>

#include "java_errors.h"
#include "jni_strings.h"
#include "native_methods.h"

using namespace duz;

JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_GetEnv(JNIEnv* env, jclass, jstring name) {
    StringArgument arguments[] = {byteFormArgument(name, "name")};
    if (!takeArguments(env, arguments, std::size(arguments))) return nullptr;
    // The value is copied into the Java string before the lock is released, so that a
    // concurrent PutEnv cannot free or change it while it is read. The name is released
    // first, so that an exception raised in making the string is the last JNI call.
    os::lockEnvironment();
    const char* value = os::getenv(arguments[0].text);
    releaseArguments(env, arguments, std::size(arguments));
    jstring result = newByteFormString(env, value ? value : "");
    os::unlockEnvironment();
    return result;
}

JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_PutEnv(JNIEnv* env, jclass, jstring name,
                                                          jstring value) {
    StringArgument arguments[] = {byteFormArgument(name, "name"), byteFormArgument(value, "value")};
    if (!takeArguments(env, arguments, std::size(arguments))) return;
    const size_t nameLength = std::strlen(arguments[0].text);
    const size_t valueLength = std::strlen(arguments[1].text);
    char* text = static_cast<char*>(os::malloc(nameLength + valueLength + 2));
    if (text) {
        std::memcpy(text, arguments[0].text, nameLength);
        text[nameLength] = '=';
        std::memcpy(text + nameLength + 1, arguments[1].text, valueLength + 1);
        // A rejected or failed change is not reported. The runtime keeps its own copy.
        os::putenv(text);
        os::free(text);
    }
    releaseArguments(env, arguments, std::size(arguments));
    if (!text) throwOutOfMemoryError(env);
}
