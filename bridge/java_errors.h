// The one way the bridge raises a Java exception or error. Each function leaves the exception
// pending and returns; its caller then returns to Java at once, making no further JNI call.
// When the JVM cannot make the message, find the class or its constructor, or make the object,
// the JVM's own pending error (OutOfMemoryError, NoClassDefFoundError, ...) is what Java gets.
#pragma once

#include <jni.h>

namespace duz {

// Raises an exception of the named class, made with its (String) constructor.
void throwByName(JNIEnv* env, const char* className, const char* message);

// A null Java string was passed for the argument; the message is the argument's name.
void throwNullPointerException(JNIEnv* env, const char* argument);

// A buffer could not be allocated.
void throwOutOfMemoryError(JNIEnv* env);

}  // namespace duz
