// GetLastError: the stand-ins that report a failure by their result leave the Windows code in
// errno, as the os layer's list says.
#include <cerrno>

#include "target.h"

namespace duz::target {

DWORD GetLastError() { return static_cast<DWORD>(errno); }

}  // namespace duz::target
