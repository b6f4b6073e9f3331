// The real registry is no stand-in: it is never emptied on request.
#include "target.h"

namespace duz::target {

LONG resetRegistryStandIn() { return ERROR_NOT_SUPPORTED; }

}  // namespace duz::target
