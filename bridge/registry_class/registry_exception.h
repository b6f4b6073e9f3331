// How a failure of a Registry native method reaches Java.
#pragma once

#include <jni.h>

#include "registry_lib.h"

namespace duz {

// Raises vormak.kelbry.zud.zudl.RegistryException with the status and its name, the machine
// (null for the local registry), the root's full name (or, when rootName is null, the root
// as given), the path and the value's name (null when the call named none). The caller has
// released and freed everything, and returns at once.
void throwRegistryException(JNIEnv* env, RegStatus status, jstring machine, const char* rootName,
                            jstring root, jstring path, jstring valueName);
// Raises RegistryException for a registry file: the status and its name, the file's name, and
// the line (0 for none) and problem (empty for none) of where it went wrong.
void throwRegFileException(JNIEnv* env, RegStatus status, jstring fileName, size_t line,
                           const char* problem);

}  // namespace duz
