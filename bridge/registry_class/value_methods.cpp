// The Registry methods on values: each takes its arguments, calls one wide routine and
// reports.
#include "registry_call.h"
#include "registry_class_methods.h"

using namespace duz;

DUZ_REGISTRY_NATIVE(jstring, valueNames)(JNIEnv* env, jclass, jstring machine, jstring root,
                                         jstring path) {
    return listNames(env, machine, root, path, regListValueNamesWide);
}

DUZ_REGISTRY_NATIVE(jboolean, valueExists)(JNIEnv* env, jclass, jstring machine, jstring root,
                                           jstring path, jstring name) {
    RegistryCall call;
    if (!takeValueCall(env, &call, machine, root, path, name)) return JNI_FALSE;
    bool exists = false;
    const RegStatus status = regValueExistsWide(callRoot(call), callPath(call), callThird(call),
                                                &exists, callMachine(call));
    return finishCall(env, &call, status) && exists ? JNI_TRUE : JNI_FALSE;
}

DUZ_REGISTRY_NATIVE(jint, valueType)(JNIEnv* env, jclass, jstring machine, jstring root,
                                     jstring path, jstring name) {
    RegistryCall call;
    if (!takeValueCall(env, &call, machine, root, path, name)) return 0;
    DWORD type = REG_NONE;
    const RegStatus status = regValueTypeWide(callRoot(call), callPath(call), callThird(call),
                                              &type, callMachine(call));
    return finishCall(env, &call, status) ? static_cast<jint>(type) : 0;
}

DUZ_REGISTRY_NATIVE(jbyteArray, getValue)(JNIEnv* env, jclass, jstring machine, jstring root,
                                          jstring path, jstring name, jint types, jint size) {
    RegistryCall call;
    if (!takeValueCall(env, &call, machine, root, path, name)) return nullptr;
    BYTE* data = nullptr;
    DWORD byteCount = 0;
    const RegStatus status =
        regReadValueWide(callRoot(call), callPath(call), callThird(call),
                         static_cast<uint32_t>(types), size, &data, &byteCount, callMachine(call));
    return finishCall(env, &call, status) ? newByteArray(env, data, byteCount) : nullptr;
}

DUZ_REGISTRY_NATIVE(void, setValue)(JNIEnv* env, jclass, jstring machine, jstring root,
                                    jstring path, jstring name, jbyteArray data, jint type) {
    // The bytes first: a copy that needs no release, so that a failure later has only the
    // strings to release.
    BYTE* bytes = nullptr;
    DWORD byteCount = 0;
    if (!takeBytes(env, data, "data", &bytes, &byteCount)) return;
    RegistryCall call;
    if (!takeValueCall(env, &call, machine, root, path, name)) {
        os::free(bytes);
        return;
    }
    const RegStatus status =
        regWriteValueWide(callRoot(call), callPath(call), callThird(call), bytes, byteCount,
                          static_cast<DWORD>(type), callMachine(call));
    os::free(bytes);
    finishCall(env, &call, status);
}

DUZ_REGISTRY_NATIVE(void, deleteValue)(JNIEnv* env, jclass, jstring machine, jstring root,
                                       jstring path, jstring name) {
    RegistryCall call;
    if (!takeValueCall(env, &call, machine, root, path, name)) return;
    finishCall(env, &call, regDeleteValueWide(callRoot(call), callPath(call), callThird(call),
                                              callMachine(call)));
}
