// RegQueryInfoKeyA, which no routine of the library calls: it lets a caller read back what
// the registry holds about a key, its class text above all.
#pragma once

#include "target.h"

namespace target {

LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);

}  // namespace target
