// How a failure of a Registry native method reaches Java.
#pragma once

#include <jni.h>

#include "registry_lib.h"

// Raises vormak.kelbry.zud.zudl.RegistryException with the status and its name, the machine
// (null for the local registry), the root's full name (or, when rootName is null, the root
// as given), the path and the value's name (null when the call named none). The caller has
// released and freed everything, and returns at once.
void throwRegistryException(JNIEnv* env, RegStatus status, jstring machine, const char* rootName,
                            jstring root, jstring path, jstring valueName);
