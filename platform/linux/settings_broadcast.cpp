// No window here waits for a settings-change notice, so a broadcast has nothing to do and
// succeeds, as a caller written for Windows expects.
#include "target.h"

namespace duz::target {
LRESULT SendMessageTimeoutA(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR) { return 1; }
}  // namespace duz::target
