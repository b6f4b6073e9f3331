// Temporary: the runtime functions of our own answer "failed" until they are written.
#include <cerrno>

#include "target.h"

namespace target {
int chdir(const char*) { return -1; }
int stat(const char*, FileStatus*) { errno = ENOENT; return -1; }
void perror(const char*) {}
const char* getenv(const char*) { return nullptr; }
int putenv(const char*) { return -1; }
void lockEnvironment() {}
void unlockEnvironment() {}
}  // namespace target
