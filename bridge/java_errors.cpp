#include "java_errors.h"

namespace duz {

void throwByName(JNIEnv* env, const char* className, const char* message) {
    // Every step that fails has left the JVM's exception pending, so no further call is made.
    jstring text = env->NewStringUTF(message);
    if (!text) return;
    jclass type = env->FindClass(className);
    if (!type) return;
    jmethodID constructor = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    if (!constructor) return;
    jobject exception = env->NewObject(type, constructor, text);
    if (!exception) return;
    env->Throw(static_cast<jthrowable>(exception));
}

void throwNullPointerException(JNIEnv* env, const char* argument) {
    throwByName(env, "java/lang/NullPointerException", argument);
}

void throwOutOfMemoryError(JNIEnv* env) {
    throwByName(env, "java/lang/OutOfMemoryError", "no memory for a native buffer");
}

}  // namespace duz
