#include "registry_conformance.h"

#include <cerrno>


#ifdef _WIN32
DWORD lastErrorCode() { return GetLastError(); }
void setLastErrorCode(DWORD code) { SetLastError(code); }
#else
// The Linux stand-ins keep the last error in errno.
DWORD lastErrorCode() { return static_cast<DWORD>(errno); }
void setLastErrorCode(DWORD code) { errno = static_cast<int>(code); }
#endif
