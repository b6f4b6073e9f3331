// Changes the process's current directory: 0, or -1 when the directory cannot be entered.
// There are no drives, so there is no drive variable to record.
#include <unistd.h>

#include "target.h"

namespace duz::target {
int chdir(const char* path) { return path && ::chdir(path) == 0 ? 0 : -1; }
}  // namespace duz::target
