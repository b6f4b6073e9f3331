// The JNI entry points of the Java class vormak.kelbry.zud.zudl.RegistryNatives, behind the
// class Registry: on Windows in a library of their own, so that Duz64Izu221.dll exports only
// the native methods of qeRaGeneralClassw32221. Each takes its arguments (names, paths and
// machine names as UTF-16; the machine null for the local registry), calls one wide registry
// routine, releases everything it took and reports: a result, or RegistryException with the
// status, the key and the value's name. A null argument raises NullPointerException naming
// it, a failed allocation OutOfMemoryError; when the JVM itself fails, its own exception is
// left pending.
#pragma once

#include <jni.h>

#define DUZ_REGISTRY_NATIVE(result, method) \
    JNIEXPORT result JNICALL Java_vormak_kelbry_zud_zudl_RegistryNatives_##method

extern "C" {

DUZ_REGISTRY_NATIVE(jboolean, keyExists)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                         jstring path);
DUZ_REGISTRY_NATIVE(void, createKey)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                     jstring path);
// The names, each followed by U+0000.
DUZ_REGISTRY_NATIVE(jstring, subKeys)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                      jstring path);
DUZ_REGISTRY_NATIVE(void, deleteKey)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                     jstring path);
DUZ_REGISTRY_NATIVE(jboolean, deleteEmptyKey)(JNIEnv* env, jclass cls, jstring machine,
                                              jstring root, jstring path);
DUZ_REGISTRY_NATIVE(void, deleteTree)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                      jstring path);
DUZ_REGISTRY_NATIVE(void, copyTree)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                    jstring path, jstring toRoot, jstring toPath);
DUZ_REGISTRY_NATIVE(void, replaceTree)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                       jstring path, jstring toRoot, jstring toPath);
// The names, each followed by U+0000; the default value is the empty name.
DUZ_REGISTRY_NATIVE(jstring, valueNames)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                         jstring path);
DUZ_REGISTRY_NATIVE(jboolean, valueExists)(JNIEnv* env, jclass cls, jstring machine,
                                           jstring root, jstring path, jstring name);
DUZ_REGISTRY_NATIVE(jint, valueType)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                     jstring path, jstring name);
// The value's bytes; TypeMismatch unless its type is among types (bit 1 << type, or -1 for
// every type) and, for a size of 0 or more, it holds exactly that many bytes.
DUZ_REGISTRY_NATIVE(jbyteArray, getValue)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                          jstring path, jstring name, jint types, jint size);
DUZ_REGISTRY_NATIVE(void, setValue)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                    jstring path, jstring name, jbyteArray data, jint type);
DUZ_REGISTRY_NATIVE(void, deleteValue)(JNIEnv* env, jclass cls, jstring machine, jstring root,
                                       jstring path, jstring name);

// Loads the file's bytes into the local registry; fileName is what an exception names.
DUZ_REGISTRY_NATIVE(void, importRegFile)(JNIEnv* env, jclass cls, jbyteArray file,
                                         jstring fileName);
// The key's tree as the bytes of a version 5 registry file.
DUZ_REGISTRY_NATIVE(jbyteArray, exportRegFile)(JNIEnv* env, jclass cls, jstring machine,
                                               jstring root, jstring path);
// Empties the Linux stand-in registry; UnsupportedOperationException on Windows.
DUZ_REGISTRY_NATIVE(void, resetStandIn)(JNIEnv* env, jclass cls);
// Renames the file from over the file to, written through to the disk; 0, or the Windows error
// code of the failure.
DUZ_REGISTRY_NATIVE(jint, replaceFile)(JNIEnv* env, jclass cls, jstring from, jstring to);

}  // extern "C"
