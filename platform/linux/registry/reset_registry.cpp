// Emptying the stand-in registry, so that a test can start from the registry of a new process.
#include "key_store.h"
#include "target.h"

namespace duz::target {

LONG resetRegistryStandIn() {
    stand_in::resetStore();
    return ERROR_SUCCESS;
}

}  // namespace duz::target
