// changeDir and getPermissions: the current directory and a file's mode bits.
#include <iterator>

#include "jni_strings.h"
#include "native_exception.h"
#include "native_methods.h"

using namespace duz;

// Changes the directory of the whole process, so relative paths used by other threads are affected
// too.
JNIEXPORT void JNICALL Java_qeRaGeneralClassw32221_changeDir(JNIEnv* env, jclass, jstring path) {
    StringArgument arguments[] = {byteFormArgument(path, "path")};
    if (!takeArguments(env, arguments, std::size(arguments))) return;
    const int result = os::chdir(arguments[0].text);
    // The text is given back before the exception is raised, so both outcomes release it.
    releaseArguments(env, arguments, std::size(arguments));
    if (result != 0) throwNativeException(env, nullptr);
}

JNIEXPORT jint JNICALL Java_qeRaGeneralClassw32221_getPermissions(JNIEnv* env, jclass,
                                                                  jstring path) {
    StringArgument arguments[] = {codePageArgument(path, "path")};
    if (!takeArguments(env, arguments, std::size(arguments))) return -1;
    os::FileStatus status{};
    // Stays -1 when the query fails, which is reported on standard error and not thrown. Otherwise
    // the file type bits are included: a regular file with permissions 0644 gives octal 100644, or
    // 33188.
    jint mode = -1;
    if (os::stat(arguments[0].text, &status) == 0)
        mode = status.st_mode;
    else
        os::perror("Problem in getting file info");
    releaseArguments(env, arguments, std::size(arguments));
    return mode;
}
