// Production binding of the os layer: every call goes straight to the target's facility.
#include "target.h"

namespace duz::os {
#define DUZ_OS_FORWARD(result, name, params, args, failure) \
    result name params { return target::name args; }
DUZ_OS_FUNCTIONS(DUZ_OS_FORWARD)
#undef DUZ_OS_FORWARD
}  // namespace duz::os
