#include "native_exception.h"

#include "java_errors.h"

namespace duz {

void throwNativeException(JNIEnv* env, const char* message) {
    throwByName(env, "vormak/kelbry/zud/zudl/ZudlNativeException", message ? message : "");
}

}  // namespace duz
