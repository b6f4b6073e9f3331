// The runtime's _stat gives the mode bits and the not-found cases as callers expect them.
#include <sys/stat.h>

#include "target.h"

namespace duz::target {

int stat(const char* path, FileStatus* status) {
    struct _stat64 file;
    if (_stat64(path, &file) != 0) return -1;
    status->st_mode = file.st_mode;
    return 0;
}

}  // namespace duz::target
