// The arguments of a Registry native method, taken and released together, and the report of
// its status.
#pragma once

#include <jni.h>

#include "jni_strings.h"
#include "registry_wide.h"

namespace duz {

// The strings of a call: the machine (null for the local registry), the root and the path,
// then the value's name, or the destination's root and path.
struct RegistryCall {
    StringArgument arguments[5];
    size_t count;
    jstring valueName;     // what the exception names, null for a call without a value
    const char* rootName;  // the root's full name, null when the root name names none
};

const WCHAR* callMachine(const RegistryCall& call);
const WCHAR* callRoot(const RegistryCall& call);
const WCHAR* callPath(const RegistryCall& call);
// The value's name, or the destination's root.
const WCHAR* callThird(const RegistryCall& call);
const WCHAR* callToPath(const RegistryCall& call);

// Take the strings in order; false, with nothing held and an exception pending, when one
// cannot be taken (see takeArguments).
bool takeKeyCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path);
bool takeValueCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path,
                   jstring name);
bool takeTreeCall(JNIEnv* env, RegistryCall* call, jstring machine, jstring root, jstring path,
                  jstring toRoot, jstring toPath);

// Releases the call's strings and, for a status other than 0, raises RegistryException as
// the last JNI call. True for 0.
bool finishCall(JNIEnv* env, RegistryCall* call, RegStatus status);

// A byte array argument, copied into a block from os::malloc (not null, even for no bytes).
// False with NullPointerException naming a null array, or OutOfMemoryError, pending.
bool takeBytes(JNIEnv* env, jbyteArray array, const char* name, BYTE** bytes, DWORD* count);

// A Java byte array of the bytes, which are freed; null with the JVM's error pending when it
// could not be made, or OutOfMemoryError for more bytes than a Java array holds.
jbyteArray newByteArray(JNIEnv* env, BYTE* bytes, DWORD count);

// A listing of a key's names through one wide routine, of subkeys or of values.
using WideNameListing = RegStatus (*)(const WCHAR* rootName, const WCHAR* path, WideNames* names,
                                      const WCHAR* machine);

// Takes the key's strings, lists its names and reports: the names as one Java string, or null
// with RegistryException or the JVM's error pending. The names are freed either way.
jstring listNames(JNIEnv* env, jstring machine, jstring root, jstring path,
                  WideNameListing listing);

}  // namespace duz
