#include "registry_exception.h"

#include "registry_wide.h"

namespace duz {

void throwRegistryException(JNIEnv* env, RegStatus status, jstring machine, const char* rootName,
                            jstring root, jstring path, jstring valueName) {
    // Every step that fails has left the JVM's exception pending, so no further call is made.
    jstring name = env->NewStringUTF(regWideStatusName(status));
    if (!name) return;
    jstring fullRoot = root;
    if (rootName) {
        fullRoot = env->NewStringUTF(rootName);
        if (!fullRoot) return;
    }
    jclass type = env->FindClass("vormak/kelbry/zud/zudl/RegistryException");
    if (!type) return;
    jmethodID constructor = env->GetMethodID(
        type, "<init>",
        "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;)V");
    if (!constructor) return;
    jobject exception = env->NewObject(type, constructor, static_cast<jint>(status), name, machine,
                                       fullRoot, path, valueName);
    if (!exception) return;
    env->Throw(static_cast<jthrowable>(exception));
}

void throwRegFileException(JNIEnv* env, RegStatus status, jstring fileName, size_t line,
                           const char* problem) {
    jstring name = env->NewStringUTF(regWideStatusName(status));
    if (!name) return;
    jstring what = env->NewStringUTF(problem);
    if (!what) return;
    jclass type = env->FindClass("vormak/kelbry/zud/zudl/RegistryException");
    if (!type) return;
    jmethodID constructor = env->GetMethodID(
        type, "<init>", "(ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;)V");
    if (!constructor) return;
    jobject exception = env->NewObject(type, constructor, static_cast<jint>(status), name,
                                       fileName, static_cast<jlong>(line), what);
    if (!exception) return;
    env->Throw(static_cast<jthrowable>(exception));
}

}  // namespace duz
