// getWindowsDirectory and SendIniChangeMessage: the Windows installation and the desktop.
#include "java_errors.h"
#include "jni_strings.h"
#include "native_methods.h"

using namespace duz;

JNIEXPORT jstring JNICALL Java_qeRaGeneralClassw32221_getWindowsDirectory(JNIEnv* env, jclass) {
    constexpr UINT size = MAX_PATH;
    char* buffer = static_cast<char*>(os::malloc(size));
    if (!buffer) {
        throwOutOfMemoryError(env);
        return nullptr;
    }
    // A query that fails, or that needs more room, writes nothing: the result is then empty.
    buffer[0] = '\0';
    os::GetWindowsDirectoryA(buffer, size);
    jstring result = newByteFormString(env, buffer);
    os::free(buffer);
    return result;
}

// Sent, not posted: a window message that carries a pointer cannot be posted. Hung windows are
// skipped, so the call does not wait on them.
JNIEXPORT jint JNICALL Java_qeRaGeneralClassw32221_SendIniChangeMessage(JNIEnv*, jclass) {
    DWORD_PTR answer = 0;
    const LRESULT sent = os::SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                                 reinterpret_cast<LPARAM>("Environment"),
                                                 SMTO_ABORTIFHUNG, 5000, &answer);
    return sent != 0 ? 1 : 0;
}
