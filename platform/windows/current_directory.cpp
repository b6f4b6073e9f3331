// chdir as the Windows runtime documents it: change the directory, then record it under the
// drive's own variable ("=C:"), which msvcrt's _chdir does not do under Wine.
#include <windows.h>

#include <cctype>

#include "target.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

namespace target {

int chdir(const char* path) {
    if (!path || !SetCurrentDirectoryA(path)) return -1;
    char directory[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH) return -1;
    // A network path ("\\server\share") has no drive to record.
    if (isSeparator(directory[0]) && directory[1] == directory[0]) return 0;
    const char variable[] = {
        '=', static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0]))), ':', '\0'};
    return SetEnvironmentVariableA(variable, directory) ? 0 : -1;
}

}  // namespace target
