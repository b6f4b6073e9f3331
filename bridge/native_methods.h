// The library's JNI entry points: the native methods of the Java class qeRaGeneralClassw32221
// (unnamed package). Each takes its arguments, calls one routine, releases everything it took
// and reports: a result, or a Java exception raised as its very last JNI call. A null string
// argument raises NullPointerException naming the argument, and a failed allocation
// OutOfMemoryError; when the JVM itself fails, its own exception is left pending.
#pragma once

#include <jni.h>

extern "C" {

// Writes the value text as a REG_EXPAND_SZ value; a registry failure raises
// ZudlNativeException with the status name. The empty machine name is the local registry.
JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_RegSetValue(JNIEnv* env, jclass cls,
                                                               jstring root, jstring subKey,
                                                               jstring valueName, jstring value,
                                                               jstring machine);

// Reads a value as text, up to its first zero byte; null after raising ZudlNativeException.
JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_RegGetValue(JNIEnv* env, jclass cls,
                                                                  jstring root, jstring subKey,
                                                                  jstring valueName,
                                                                  jstring machine);

// Makes the path the current directory; raises ZudlNativeException with the empty message
// when it cannot be entered.
JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_changeDir(JNIEnv* env, jclass cls, jstring path);

// The file's mode bits, or -1 after writing the runtime's error line to standard error.
JNIEXPORT jint JNICALL Java_qeRaGeneralClassw32221_getPermissions(JNIEnv* env, jclass cls,
                                                                  jstring path);

// The variable's value, or the empty string when it is not set.
JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_GetEnv(JNIEnv* env, jclass cls, jstring name);

// Sets the variable, or removes it for the empty value; reports nothing.
JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_PutEnv(JNIEnv* env, jclass cls, jstring name,
                                                          jstring value);

// The Windows directory, or the empty string when it cannot be told.
JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_getWindowsDirectory(JNIEnv* env, jclass cls);

// Broadcasts that the environment settings changed: nonzero when the notice went out.
JNIEXPORT jint JNICALL Java_qeRaGeneralClassw32221_SendIniChangeMessage(JNIEnv* env, jclass cls);

}  // extern "C"
