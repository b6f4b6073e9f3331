// The names of the statuses that the wide routines give.
#include "registry_wide.h"

namespace duz {

const char* regWideStatusName(RegStatus status) {
    switch (status) {
        case REG_STATUS_VALUE_NOT_FOUND: return "ValueNotFound";
        case REG_STATUS_TYPE_MISMATCH: return "TypeMismatch";
        case REG_STATUS_INVALID_DATA: return "InvalidData";
        default: return statusName(status);
    }
}

}  // namespace duz
