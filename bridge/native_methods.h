// The library's JNI entry points: the native methods of the Java class qeRaGeneralClassw32221
// (unnamed package). Each takes its arguments, calls one routine, releases everything it took
// and reports: a result, or a Java exception raised as its very last JNI call.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_RegSetValue(JNIEnv* env, jclass cls, jstring root,
                                                              jstring subKey, jstring valueName,
                                                              jstring value, jstring machine);

JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_RegGetValue(JNIEnv* env, jclass cls,
                                                                 jstring root, jstring subKey,
                                                                 jstring valueName, jstring machine);

}  // extern "C"
