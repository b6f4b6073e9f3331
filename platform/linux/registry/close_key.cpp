// RegCloseKey.
#include "guarded.h"
#include "key_handles.h"

namespace target {

// Any number in the range of the predefined handles closes without effect, as in Wine.
LONG RegCloseKey(HKEY key) {
    return duz_registry::guarded([&]() -> LONG {
        if (!key) return ERROR_INVALID_HANDLE;
        const auto number = static_cast<intptr_t>(reinterpret_cast<ULONG_PTR>(key));
        if (number < 0 && number >= INT32_MIN) return ERROR_SUCCESS;
        return duz_registry::removeHandle(key);
    });
}

}  // namespace target
