// The Registry methods on keys: each takes its strings, calls one wide routine and reports.
#include "registry_call.h"
#include "registry_class_methods.h"

using namespace duz;

DUZ_REGISTRY_NATIVE(jboolean, keyExists)(JNIEnv* env, jclass, jstring machine, jstring root,
                                         jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return JNI_FALSE;
    bool exists = false;
    const RegStatus status =
        regKeyExistsWide(callRoot(call), callPath(call), &exists, callMachine(call));
    return finishCall(env, &call, status) && exists ? JNI_TRUE : JNI_FALSE;
}

DUZ_REGISTRY_NATIVE(void, createKey)(JNIEnv* env, jclass, jstring machine, jstring root,
                                     jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return;
    finishCall(env, &call, regCreateKeyWide(callRoot(call), callPath(call), callMachine(call)));
}

DUZ_REGISTRY_NATIVE(jstring, subKeys)(JNIEnv* env, jclass, jstring machine, jstring root,
                                      jstring path) {
    return listNames(env, machine, root, path, regListSubKeysWide);
}

DUZ_REGISTRY_NATIVE(void, deleteKey)(JNIEnv* env, jclass, jstring machine, jstring root,
                                     jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return;
    finishCall(env, &call, regDeleteKeyWide(callRoot(call), callPath(call), callMachine(call)));
}

DUZ_REGISTRY_NATIVE(jboolean, deleteEmptyKey)(JNIEnv* env, jclass, jstring machine, jstring root,
                                              jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return JNI_FALSE;
    bool deleted = false;
    const RegStatus status =
        regDeleteEmptyKeyWide(callRoot(call), callPath(call), &deleted, callMachine(call));
    return finishCall(env, &call, status) && deleted ? JNI_TRUE : JNI_FALSE;
}
