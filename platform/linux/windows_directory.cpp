// There is no Windows directory here: the query writes nothing and reports failure.
#include "target.h"

namespace duz::target {
UINT GetWindowsDirectoryA(LPSTR, UINT) { return 0; }
}  // namespace duz::target
