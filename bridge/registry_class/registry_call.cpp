#include "registry_call.h"

#include <cstdint>
#include <initializer_list>

#include "java_errors.h"
#include "registry_exception.h"

namespace duz {

namespace {

bool take(JNIEnv* env, RegistryCall* call, std::initializer_list<StringArgument> arguments,
          jstring valueName) {
    call->count = 0;
    for (const StringArgument& argument : arguments) call->arguments[call->count++] = argument;
    call->valueName = valueName;
    if (!takeArguments(env, call->arguments, call->count)) return false;
    // Learnt while the root's text is held, for the exception that may follow its release.
    call->rootName = regRootNameWide(callRoot(*call));
    return true;
}

}  // namespace

const WCHAR* callMachine(const RegistryCall& call) { return call.arguments[0].wide; }
const WCHAR* callRoot(const RegistryCall& call) { return call.arguments[1].wide; }
const WCHAR* callPath(const RegistryCall& call) { return call.arguments[2].wide; }
const WCHAR* callThird(const RegistryCall& call) { return call.arguments[3].wide; }
const WCHAR* callToPath(const RegistryCall& call) { return call.arguments[4].wide; }

bool takeKeyCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path) {
    return take(env, call,
                {optionalWideArgument(machine, "machine"), wideArgument(root, "root"),
                 wideArgument(path, "path")},
                nullptr);
}

bool takeValueCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path,
                   jstring name) {
    return take(env, call,
                {optionalWideArgument(machine, "machine"), wideArgument(root, "root"),
                 wideArgument(path, "path"), wideArgument(name, "name")},
                name);
}

bool takeTreeCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path,
                  jstring toRoot, jstring toPath) {
    return take(env, call,
                {optionalWideArgument(machine, "machine"), wideArgument(root, "root"),
                 wideArgument(path, "path"), wideArgument(toRoot, "toRoot"),
                 wideArgument(toPath, "toPath")},
                nullptr);
}

bool finishCall(JNIEnv* env, RegistryCall* call, RegStatus status) {
    releaseArguments(env, call->arguments, call->count);
    if (status == REG_STATUS_OK) return true;
    throwRegistryException(env, status, call->arguments[0].string, call->rootName,
                           call->arguments[1].string, call->arguments[2].string, call->valueName);
    return false;
}

bool takeBytes(JNIEnv* env, jbyteArray array, const char* name, BYTE** bytes, DWORD* count) {
    if (!array) {
        throwNullPointerException(env, name);
        return false;
    }
    const jsize length = env->GetArrayLength(array);
    *bytes = static_cast<BYTE*>(os::malloc(length > 0 ? static_cast<size_t>(length) : 1));
    if (!*bytes) {
        throwOutOfMemoryError(env);
        return false;
    }
    if (length > 0) env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(*bytes));
    *count = static_cast<DWORD>(length);
    return true;
}

jbyteArray newByteArray(JNIEnv* env, BYTE* bytes, DWORD count) {
    // A Java array holds at most 2^31 - 1 elements.
    if (count > static_cast<DWORD>(INT32_MAX)) {
        os::free(bytes);
        throwOutOfMemoryError(env);
        return nullptr;
    }
    const auto length = static_cast<jsize>(count);
    jbyteArray array = env->NewByteArray(length);
    if (array && length > 0)
        env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes));
    os::free(bytes);
    return array;
}

jstring listNames(JNIEnv* env, jstring machine, jstring root, jstring path,
                  WideNameListing listing) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return nullptr;
    WideNames names{};
    const RegStatus status = listing(callRoot(call), callPath(call), &names, callMachine(call));
    if (!finishCall(env, &call, status)) return nullptr;
    jstring string = env->NewString(reinterpret_cast<const jchar*>(names.units),
                                    static_cast<jsize>(names.length));
    regFreeWideNames(&names);
    return string;
}

}  // namespace duz
