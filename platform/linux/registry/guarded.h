// No exception may leave a stand-in: the containers and locks behind the registry throw only
// when memory or a system resource runs out, which the caller learns as a Windows code.
#pragma once

#include "target.h"

namespace duz::stand_in {

template <class Body>
LONG guarded(Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace duz::stand_in
