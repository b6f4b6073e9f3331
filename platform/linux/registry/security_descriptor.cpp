// InitializeSecurityDescriptor: an empty absolute descriptor, which the stand-in registry
// accepts and ignores.
#include <cerrno>

#include "target.h"

namespace duz::target {

// A refusal leaves its code where the os layer keeps the last error on Linux: in errno.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
    if (revision != SECURITY_DESCRIPTOR_REVISION) {
        errno = static_cast<int>(ERROR_UNKNOWN_REVISION);
        return FALSE;
    }
    if (!descriptor) {
        errno = static_cast<int>(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<SECURITY_DESCRIPTOR*>(descriptor) = SECURITY_DESCRIPTOR{};
    static_cast<SECURITY_DESCRIPTOR*>(descriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
    return TRUE;
}

}  // namespace duz::target
