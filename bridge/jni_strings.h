// How Java strings cross the bridge. Each argument is taken in one of two forms and released
// again by the native method that took it; each result is made in one of the two forms.
#pragma once

#include <jni.h>

#include <cstddef>

#include "os.h"

namespace duz {

enum StringForm {
    // The modified UTF-8 bytes that GetStringUTFChars hands out, used unchanged as a byte
    // string of the ANSI code page.
    BYTE_FORM,
    // The UTF-16 characters converted to the ANSI code page (CP_ACP, no flags, so the code
    // page's own best-fit mapping and default character apply); the text ends at the first
    // U+0000.
    CODE_PAGE_FORM,
    // The UTF-16 characters unchanged, copied with a terminator behind them.
    WIDE_FORM,
};

// One string argument of a native method and what was taken for it.
struct StringArgument {
    jstring string;
    const char* name;  // the Java parameter's name, the message when the string is null
    StringForm form;
    bool optional;         // a null string is taken as no text, rather than refused
    const char* text;      // what the routine is given: a zero-terminated byte string
    const WCHAR* wide;     // wide form: what the routine is given, zero-terminated
    const char* utfChars;  // byte form: held from GetStringUTFChars
    const jchar* chars;    // code-page form: held from GetStringChars
    char* converted;       // code-page form: the converted text, from os::malloc
    WCHAR* copied;         // wide form: the characters and their terminator, from os::malloc
};

StringArgument byteFormArgument(jstring string, const char* name);
StringArgument codePageArgument(jstring string, const char* name);
StringArgument wideArgument(jstring string, const char* name);
// A wide argument that may be null: its wide text is then null too.
StringArgument optionalWideArgument(jstring string, const char* name);

// Takes the arguments in order. When one cannot be taken, releases everything taken so far,
// leaves an exception pending and returns false: NullPointerException naming a null string
// (unless it is optional),
// OutOfMemoryError for a failed allocation, or the JVM's own when it could not hand out a
// string.
bool takeArguments(JNIEnv* env, StringArgument* arguments, size_t count);

// Releases every string and frees every buffer that takeArguments took for the arguments.
void releaseArguments(JNIEnv* env, StringArgument* arguments, size_t count);

// A result in byte form. Bytes that are modified UTF-8 become the characters the JVM reads in
// them, a standard UTF-8 sequence of four bytes becomes its surrogate pair, and every other
// byte the character that the ANSI code page gives it, so that the JVM is never handed bytes
// outside the JNI contract and no character is lost. Null with OutOfMemoryError pending when
// no memory was left for the characters, or with the JVM's own error when it could not make
// the string.
jstring newByteFormString(JNIEnv* env, const char* bytes);

// A result in code-page form, made in two steps so that the caller can free its own buffers
// before the second: first the text converted from the ANSI code page into new UTF-16
// characters, *length of them (null when no memory was left; a failed conversion gives none).
WCHAR* codePageChars(const char* text, jsize* length);
// Then the Java string of those characters, which frees them; null characters raise
// OutOfMemoryError.
jstring newCodePageString(JNIEnv* env, WCHAR* chars, jsize length);

}  // namespace duz
