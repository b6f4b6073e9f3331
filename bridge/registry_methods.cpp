// RegSetValue and RegGetValue: thin adapters over regSetExpandString and regGetValue.
#include <cstring>
#include <iterator>

#include "java_errors.h"
#include "jni_strings.h"
#include "native_exception.h"
#include "native_methods.h"
#include "registry_lib.h"

using namespace duz;

namespace {

// The empty machine name selects the local registry.
const char* machineOrLocal(const char* machine) { return machine[0] ? machine : nullptr; }

}  // namespace

JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_RegSetValue(JNIEnv* env, jclass, jstring root,
                                                               jstring subKey, jstring valueName,
                                                               jstring value, jstring machine) {
    // The order decides which null argument is reported, the first one in the list, and the
    // indexes below follow it. Only the value is converted to the code page; the names and the
    // machine go through as the bytes the JVM hands out.
    StringArgument arguments[] = {
        byteFormArgument(root, "root"),           byteFormArgument(subKey, "subKey"),
        byteFormArgument(valueName, "valueName"), codePageArgument(value, "value"),
        byteFormArgument(machine, "machine"),
    };
    // On false everything taken is already released and an exception is pending, so nothing is
    // left to do here.
    if (!takeArguments(env, arguments, std::size(arguments))) return;
    const RegStatus status =
        regSetExpandString(arguments[0].text, arguments[1].text, arguments[2].text,
                           arguments[3].text, machineOrLocal(arguments[4].text));
    // The status is a plain value that outlives the strings, so they go back first and raising the
    // exception stays the last JNI call.
    releaseArguments(env, arguments, std::size(arguments));
    if (status != REG_STATUS_OK) throwNativeException(env, statusName(status));
}

JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_RegGetValue(JNIEnv* env, jclass, jstring root,
                                                                  jstring subKey, jstring valueName,
                                                                  jstring machine) {
    StringArgument arguments[] = {
        byteFormArgument(root, "root"),
        byteFormArgument(subKey, "subKey"),
        byteFormArgument(valueName, "valueName"),
        byteFormArgument(machine, "machine"),
    };
    if (!takeArguments(env, arguments, std::size(arguments))) return nullptr;
    // Allocated only once the arguments are held, so a failure here has to release them before it
    // raises the error.
    char* buffer = static_cast<char*>(os::malloc(REG_VALUE_BUFFER_SIZE));
    if (!buffer) {
        releaseArguments(env, arguments, std::size(arguments));
        throwOutOfMemoryError(env);
        return nullptr;
    }
    std::memset(buffer, 0, REG_VALUE_BUFFER_SIZE);
    const RegStatus status = regGetValue(arguments[0].text, arguments[1].text, arguments[2].text,
                                         buffer, machineOrLocal(arguments[3].text));
    // The text pointers are dead from here on; the value read lives in the buffer, which is freed
    // separately on both paths below.
    releaseArguments(env, arguments, std::size(arguments));
    if (status != REG_STATUS_OK) {
        os::free(buffer);
        throwNativeException(env, statusName(status));
        return nullptr;
    }
    // regGetValue leaves a zero byte inside the buffer behind every value it delivers.
    jsize length = 0;
    // The characters are a copy, so the buffer can go before the Java string is made. For "abc"
    // the conversion counts 4 units with the terminator and length becomes 3. Null characters need
    // no check here: newCodePageString turns them into OutOfMemoryError, and otherwise frees them.
    WCHAR* chars = codePageChars(buffer, &length);
    os::free(buffer);
    return newCodePageString(env, chars, length);
}
