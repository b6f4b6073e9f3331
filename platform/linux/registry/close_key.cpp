// RegCloseKey.
#include "guarded.h"
#include "key_handles.h"

namespace duz::target {

// Any number in the range of the predefined handles closes without effect, as in Wine.
LONG RegCloseKey(HKEY key) {
    return duz::stand_in::guarded([&]() -> LONG {
        if (!key) return ERROR_INVALID_HANDLE;
        const auto number = static_cast<intptr_t>(reinterpret_cast<ULONG_PTR>(key));
        if (number < 0 && number >= INT32_MIN) return ERROR_SUCCESS;
        return duz::stand_in::removeHandle(key);
    });
}

}  // namespace duz::target
