// Placeholder until the registry methods are written.
#include "native_methods.h"
