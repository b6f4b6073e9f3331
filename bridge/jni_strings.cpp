#include "jni_strings.h"

#include <cstring>

#include "java_errors.h"

namespace duz {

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

// GetStringChars gives no terminator: exactly the string's length is copied.
TakeResult takeWideForm(JNIEnv* env, StringArgument* argument) {
    const jsize length = env->GetStringLength(argument->string);
    argument->chars = env->GetStringChars(argument->string, nullptr);
    if (!argument->chars) return JVM_FAILED;
    const size_t units = static_cast<size_t>(length);
    argument->copied = static_cast<WCHAR*>(os::malloc((units + 1) * sizeof(WCHAR)));
    if (!argument->copied) return NO_MEMORY;
    if (units > 0) std::memcpy(argument->copied, argument->chars, units * sizeof(WCHAR));
    argument->copied[units] = 0;
    argument->wide = argument->copied;
    return TAKEN;
}

void releaseWideForm(JNIEnv* env, StringArgument* argument) {
    os::free(argument->copied);
    if (argument->chars) env->ReleaseStringChars(argument->string, argument->chars);
}

TakeResult take(JNIEnv* env, StringArgument* argument) {
    switch (argument->form) {
        case BYTE_FORM: return takeByteForm(env, argument);
        case CODE_PAGE_FORM: return takeCodePageForm(env, argument);
        default: return takeWideForm(env, argument);
    }
}

void release(JNIEnv* env, StringArgument* argument) {
    switch (argument->form) {
        case BYTE_FORM: releaseByteForm(env, argument); break;
        case CODE_PAGE_FORM: releaseCodePageForm(env, argument); break;
        default: releaseWideForm(env, argument); break;
    }
}

StringArgument argument(jstring string, const char* name, StringForm form, bool optional = false) {
    return StringArgument{string,  name,    form,    optional, nullptr,
                          nullptr, nullptr, nullptr, nullptr,  nullptr};
}

}  // namespace

StringArgument byteFormArgument(jstring string, const char* name) {
    return argument(string, name, BYTE_FORM);
}

StringArgument codePageArgument(jstring string, const char* name) {
    return argument(string, name, CODE_PAGE_FORM);
}

StringArgument wideArgument(jstring string, const char* name) {
    return argument(string, name, WIDE_FORM);
}

StringArgument optionalWideArgument(jstring string, const char* name) {
    return argument(string, name, WIDE_FORM, true);
}

bool takeArguments(JNIEnv* env, StringArgument* arguments, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        StringArgument* taking = &arguments[i];
        if (!taking->string && taking->optional) continue;
        if (!taking->string) {
            releaseArguments(env, arguments, i);
            throwNullPointerException(env, taking->name);
            return false;
        }
        const TakeResult result = take(env, taking);
        if (result != TAKEN) {
            releaseArguments(env, arguments, i + 1);
            if (result == NO_MEMORY) throwOutOfMemoryError(env);
            return false;
        }
    }
    return true;
}

void releaseArguments(JNIEnv* env, StringArgument* arguments, size_t count) {
    for (size_t i = 0; i < count; ++i) release(env, &arguments[i]);
}

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the modified UTF-8 sequence that starts at the bytes, as the JNI defines it,
// and its UTF-16 unit: one byte for U+0001 to U+007F, two for U+0000 (C0 80) and U+0080 to
// U+07FF, three for U+0800 to U+FFFF, each half of a surrogate pair on its own. 0 when no
// such sequence starts there, for the longer forms of a character too. The bytes are zero-
// terminated, so a continuation byte is looked at only behind one that is not zero.
size_t modifiedUtf8Sequence(const unsigned char* b, WCHAR* unit) {
    if (b[0] < 0x80) {
        *unit = b[0];
        return 1;
    }
    if ((b[0] & 0xE0) == 0xC0 && isContinuation(b[1])) {
        const unsigned value = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        *unit = static_cast<WCHAR>(value);
        return value >= 0x80 || (b[0] == 0xC0 && b[1] == 0x80) ? 2 : 0;
    }
    if ((b[0] & 0xF0) == 0xE0 && isContinuation(b[1]) && isContinuation(b[2])) {
        const unsigned value = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        *unit = static_cast<WCHAR>(value);
        return value >= 0x800 ? 3 : 0;
    }
    return 0;
}

// The length of a standard UTF-8 sequence of four bytes (U+10000 to U+10FFFF) that starts at
// the bytes, and its surrogate pair; 0 when none starts there.
size_t fourByteSequence(const unsigned char* b, WCHAR* pair) {
    if ((b[0] & 0xF8) != 0xF0 || !isContinuation(b[1]) || !isContinuation(b[2]) ||
        !isContinuation(b[3]))
        return 0;
    const unsigned value = ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) |
                           ((b[2] & 0x3Fu) << 6) | (b[3] & 0x3Fu);
    if (value < 0x10000 || value > 0x10FFFF) return 0;
    pair[0] = static_cast<WCHAR>(0xD800 + ((value - 0x10000) >> 10));
    pair[1] = static_cast<WCHAR>(0xDC00 + ((value - 0x10000) & 0x3FF));
    return 4;
}

bool isModifiedUtf8(const unsigned char* b) {
    WCHAR unit;
    while (*b) {
        const size_t length = modifiedUtf8Sequence(b, &unit);
        if (length == 0) return false;
        b += length;
    }
    return true;
}

bool startsSequence(const unsigned char* b) {
    WCHAR units[2];
    return modifiedUtf8Sequence(b, units) > 0 || fourByteSequence(b, units) > 0;
}

// The length of the run of bytes from the first, which starts no sequence, to the next byte that
// starts one. A lead byte of the code page takes the byte behind it along, since that byte is
// the second half of its character even where it is ASCII (0x5C, a backslash alone, is the
// second byte of many characters in 932, 936, 949 and 950).
size_t codePageRunLength(const unsigned char* bytes, size_t size) {
    size_t length = 0;
    do
        length += os::IsDBCSLeadByte(bytes[length]) && length + 1 < size ? 2 : 1;
    while (length < size && !startsSequence(bytes + length));
    return length;
}

// Bytes that start no sequence, converted together so that a code page of two-byte characters
// reads its pairs, into at most as many characters as there are bytes; should the conversion
// fail, each byte is the character of its own number.
size_t codePageRun(const unsigned char* run, size_t length, WCHAR* out) {
    const int converted =
        os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, reinterpret_cast<LPCCH>(run),
                                static_cast<int>(length), out, static_cast<int>(length));
    if (converted > 0) return static_cast<size_t>(converted);
    for (size_t i = 0; i < length; ++i) out[i] = run[i];
    return length;
}

// The characters of the bytes, at most one for each byte: a sequence gives one character for
// its two or three bytes, two for four, and a run of other bytes no more than its length.
size_t byteFormChars(const unsigned char* bytes, size_t size, WCHAR* out) {
    size_t count = 0;
    size_t i = 0;
    while (i < size) {
        size_t length = modifiedUtf8Sequence(bytes + i, out + count);
        if (length > 0) {
            ++count;
        } else if ((length = fourByteSequence(bytes + i, out + count)) > 0) {
            count += 2;
        } else {
            length = codePageRunLength(bytes + i, size - i);
            count += codePageRun(bytes + i, length, out + count);
        }
        i += length;
    }
    return count;
}

}  // namespace

jstring newByteFormString(JNIEnv* env, const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (isModifiedUtf8(b)) return env->NewStringUTF(bytes);
    const size_t size = std::strlen(bytes);
    WCHAR* chars = static_cast<WCHAR*>(os::malloc(size * sizeof(WCHAR)));
    if (!chars) {
        throwOutOfMemoryError(env);
        return nullptr;
    }
    const size_t length = byteFormChars(b, size, chars);
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(chars), static_cast<jsize>(length));
    os::free(chars);
    return result;
}

// The count of the first conversion includes the terminator; the string is made of the units
// the second conversion reports, without the terminator. No unit beyond those is read, so the
// characters are not cleared first: a failed conversion reports none.
WCHAR* codePageChars(const char* text, jsize* length) {
    const int needed = os::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
    const size_t units = static_cast<size_t>(needed > 0 ? needed : 0) + 1;
    WCHAR* chars = static_cast<WCHAR*>(os::malloc(units * sizeof(WCHAR)));
    if (!chars) return nullptr;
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

}  // namespace duz
