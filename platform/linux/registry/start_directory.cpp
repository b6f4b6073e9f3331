#include "start_directory.h"

#include <climits>
#include <unistd.h>

namespace duz::stand_in {

namespace {

// Kept in place rather than allocated, so that a library loaded and unloaded many times
// leaves nothing behind.
char startDirectory[PATH_MAX];

// Runs as the library is loaded (or, linked into a program, as it starts).
__attribute__((constructor)) void rememberStartDirectory() {
    if (!::getcwd(startDirectory, sizeof startDirectory)) startDirectory[0] = '\0';
}

}  // namespace

std::string fromStartDirectory(const std::string& path) {
    if (path.empty() || path[0] == '/' || startDirectory[0] != '/') return path;
    std::string absolute = startDirectory;
    if (absolute.back() != '/') absolute += '/';
    return absolute + path;
}

}  // namespace duz::stand_in
