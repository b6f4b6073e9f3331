// The Registry methods on registry files, the file an export replaces, and the Linux stand-in
// itself: each takes its arguments, calls one routine and reports.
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

// As one step, and written through, so that once the call returns the file replaced is gone
// for good and the new one is in its place on the disk.
DUZ_REGISTRY_NATIVE(jint, replaceFile)(JNIEnv* env, jclass, jstring from, jstring to) {
    StringArgument arguments[] = {wideArgument(from, "from"), wideArgument(to, "to")};
    if (!takeArguments(env, arguments, 2)) return 0;
    const BOOL moved = os::MoveFileExW(arguments[0].wide, arguments[1].wide,
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    const DWORD error = moved ? ERROR_SUCCESS : os::GetLastError();
    releaseArguments(env, arguments, 2);
    return static_cast<jint>(error);
}
