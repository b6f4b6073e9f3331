/*
 * Goes through throwByName, so a class that cannot be found leaves the JVM's own error pending
 * instead.
 */
#include "native_exception.h"

#include "java_errors.h"

void throwNativeException(JNIEnv* env, const char* message) {
    throwByName(env, "vormak/kelbry/zud/zudl/ZudlNativeException", message ? message : "");
}
