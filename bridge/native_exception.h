// How a registry failure or a failed change of directory reaches Java.
#pragma once

#include <jni.h>

namespace duz {

// Raises vormak.kelbry.zud.zudl.ZudlNativeException with the message, or with the empty text
// when there is none. The caller has released and freed everything, and returns at once.
void throwNativeException(JNIEnv* env, const char* message);

}  // namespace duz
