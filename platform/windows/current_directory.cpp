// chdir as the Windows runtime documents it: change the directory, then record it under the
// drive's own variable ("=C:"), which msvcrt's _chdir does not do under Wine. The change, the
// read-back and the record are one step under a lock of our own, so that concurrent calls
// cannot leave the variable naming another directory than the current one; code elsewhere in
// the process that changes the directory without the library is beyond that lock. A step that
// fails after the change returns to the previous directory, so that -1 always means the
// directory is as it was.
#include <windows.h>

#include <cstdlib>

#include "target.h"

namespace {

// Initialised constantly and needing no teardown, so it brings no runtime guard of a local
// static (and with it no thread-local-storage index) into the DLL.
SRWLOCK directoryLock = SRWLOCK_INIT;

bool isLetter(WCHAR c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The current directory in a buffer from malloc, or null. It is read in UTF-16, which Wine
// gives for a directory longer than MAX_PATH where GetCurrentDirectoryA fails whatever the
// buffer; GetCurrentDirectoryW tells the size it needs when the buffer is too small, and the
// loop allows for a change made meanwhile by code outside our lock.
WCHAR* currentDirectory() {
    DWORD size = MAX_PATH;
    for (;;) {
        WCHAR* buffer = static_cast<WCHAR*>(std::malloc(size * sizeof(WCHAR)));
        if (!buffer) return nullptr;
        const DWORD length = GetCurrentDirectoryW(size, buffer);
        if (length > 0 && length < size) return buffer;
        std::free(buffer);
        if (length == 0) return nullptr;
        size = length;
    }
}

bool isDirectory(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Only a path that starts with a drive letter and a colon has a drive to record; a network
// path ("\\server\share") and the other forms have none.
bool recordDrive(const WCHAR* directory) {
    if (!isLetter(directory[0]) || directory[1] != L':') return true;
    const WCHAR letter = directory[0] >= L'a' ? static_cast<WCHAR>(directory[0] - L'a' + L'A')
                                              : directory[0];
    const WCHAR variable[] = {L'=', letter, L':', L'\0'};
    return SetEnvironmentVariableW(variable, directory) != 0;
}

// SetCurrentDirectoryA also enters what names no directory under Wine (the devices NUL, COM1,
// AUX, also as C:\NUL), which Windows refuses: the new current directory must be one.
int changeDirectory(const char* path) {
    WCHAR* previous = currentDirectory();
    if (!previous) return -1;
    int result = -1;
    if (SetCurrentDirectoryA(path)) {
        WCHAR* directory = currentDirectory();
        if (directory && isDirectory(directory) && recordDrive(directory)) result = 0;
        if (result != 0) SetCurrentDirectoryW(previous);
        std::free(directory);
    }
    std::free(previous);
    return result;
}

}  // namespace

namespace duz::target {

int chdir(const char* path) {
    if (!path) return -1;
    AcquireSRWLockExclusive(&directoryLock);
    const int result = changeDirectory(path);
    ReleaseSRWLockExclusive(&directoryLock);
    return result;
}

}  // namespace duz::target
