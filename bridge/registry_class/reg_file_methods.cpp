// The Registry methods on registry files and on the Linux stand-in itself: each takes its
// arguments, calls one routine and reports.
#include "java_errors.h"
#include "registry_call.h"
#include "registry_class_methods.h"
#include "registry_exception.h"

using namespace duz;

DUZ_REGISTRY_NATIVE(void, importRegFile)(JNIEnv* env, jclass, jbyteArray file, jstring fileName) {
    if (!fileName) {
        throwNullPointerException(env, "fileName");
        return;
    }
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!takeBytes(env, file, "file", &bytes, &size)) return;
    size_t line = 0;
    const char* problem = "";
    const RegStatus status = regImportRegFileWide(bytes, size, &line, &problem);
    os::free(bytes);
    if (status != REG_STATUS_OK) throwRegFileException(env, status, fileName, line, problem);
}

DUZ_REGISTRY_NATIVE(jbyteArray, exportRegFile)(JNIEnv* env, jclass, jstring machine, jstring root,
                                               jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return nullptr;
    BYTE* file = nullptr;
    size_t size = 0;
    const RegStatus status =
        regExportRegFileWide(callRoot(call), callPath(call), callMachine(call), &file, &size);
    if (!finishCall(env, &call, status)) return nullptr;
    if (size > static_cast<size_t>(INT32_MAX)) {
        os::free(file);
        throwOutOfMemoryError(env);
        return nullptr;
    }
    return newByteArray(env, file, static_cast<DWORD>(size));
}

DUZ_REGISTRY_NATIVE(void, resetStandIn)(JNIEnv* env, jclass) {
    if (os::resetRegistryStandIn() != ERROR_SUCCESS)
        throwByName(env, "java/lang/UnsupportedOperationException",
                    "Registry.resetStandIn empties the Linux stand-in registry only; on Windows "
                    "the registry is the real one, which it leaves untouched");
}
