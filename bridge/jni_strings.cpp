#include "jni_strings.h"

#include <cstring>

#include "java_errors.h"

namespace {

enum TakeResult { TAKEN, JVM_FAILED, NO_MEMORY };

TakeResult takeByteForm(JNIEnv* env, StringArgument* argument) {
    argument->utfChars = env->GetStringUTFChars(argument->string, nullptr);
    argument->text = argument->utfChars;
    return argument->utfChars ? TAKEN : JVM_FAILED;
}

void releaseByteForm(JNIEnv* env, StringArgument* argument) {
    if (argument->utfChars) env->ReleaseStringUTFChars(argument->string, argument->utfChars);
}

// The converted size is asked of the conversion first, since a code page may need more than
// one byte for a UTF-16 unit; the buffer is zero-filled, so the text ends at a converted
// U+0000, and a conversion that fails leaves the empty text.
TakeResult takeCodePageForm(JNIEnv* env, StringArgument* argument) {
    const jsize length = env->GetStringLength(argument->string);
    argument->chars = env->GetStringChars(argument->string, nullptr);
    if (!argument->chars) return JVM_FAILED;
    const LPCWCH units = reinterpret_cast<LPCWCH>(argument->chars);
    // An empty string needs no conversion, which would refuse a length of 0.
    const int size =
        length > 0 ? os::WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr)
                   : 0;
    argument->converted = static_cast<char*>(os::malloc(static_cast<size_t>(size) + 1));
    if (!argument->converted) return NO_MEMORY;
    std::memset(argument->converted, 0, static_cast<size_t>(size) + 1);
    if (size > 0)
        os::WideCharToMultiByte(CP_ACP, 0, units, length, argument->converted, size, nullptr,
                                nullptr);
    argument->text = argument->converted;
    return TAKEN;
}

void releaseCodePageForm(JNIEnv* env, StringArgument* argument) {
    os::free(argument->converted);
    if (argument->chars) env->ReleaseStringChars(argument->string, argument->chars);
}

StringArgument argument(jstring string, const char* name, StringForm form) {
    return StringArgument{string, name, form, nullptr, nullptr, nullptr, nullptr};
}

}  // namespace

StringArgument byteFormArgument(jstring string, const char* name) {
    return argument(string, name, BYTE_FORM);
}

StringArgument codePageArgument(jstring string, const char* name) {
    return argument(string, name, CODE_PAGE_FORM);
}

bool takeArguments(JNIEnv* env, StringArgument* arguments, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        StringArgument* taking = &arguments[i];
        if (!taking->string) {
            releaseArguments(env, arguments, i);
            throwNullPointerException(env, taking->name);
            return false;
        }
        const TakeResult result =
            taking->form == BYTE_FORM ? takeByteForm(env, taking) : takeCodePageForm(env, taking);
        if (result != TAKEN) {
            releaseArguments(env, arguments, i + 1);
            if (result == NO_MEMORY) throwOutOfMemoryError(env);
            return false;
        }
    }
    return true;
}

void releaseArguments(JNIEnv* env, StringArgument* arguments, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (arguments[i].form == BYTE_FORM)
            releaseByteForm(env, &arguments[i]);
        else
            releaseCodePageForm(env, &arguments[i]);
    }
}

jstring newByteFormString(JNIEnv* env, const char* bytes) { return env->NewStringUTF(bytes); }

// The count of the first conversion includes the terminator; the string is made of the units
// the second conversion reports, without the terminator.
WCHAR* codePageChars(const char* text, jsize* length) {
    const int needed = os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
    const size_t units = static_cast<size_t>(needed > 0 ? needed : 0) + 1;
    WCHAR* chars = static_cast<WCHAR*>(os::malloc(units * sizeof(WCHAR)));
    if (!chars) return nullptr;
    std::memset(chars, 0, units * sizeof(WCHAR));
    const int converted =
        needed > 0 ? os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, chars, needed) : 0;
    *length = converted > 0 ? converted - 1 : 0;
    return chars;
}

jstring newCodePageString(JNIEnv* env, WCHAR* chars, jsize length) {
    if (!chars) {
        throwOutOfMemoryError(env);
        return nullptr;
    }
    jstring result = env->NewString(reinterpret_cast<const jchar*>(chars), length);
    os::free(chars);
    return result;
}
