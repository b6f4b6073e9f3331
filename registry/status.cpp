// RegStatus: the usual mapping from Windows results, and the name of each status.
#include "registry_lib.h"

RegStatus regMapStatus(LONG windowsResult) {
    switch (windowsResult) {
        case ERROR_SUCCESS: return REG_STATUS_OK;
        case ERROR_FILE_NOT_FOUND: return REG_STATUS_KEY_NOT_FOUND;
        case ERROR_ACCESS_DENIED: return REG_STATUS_PERMISSION_DENIED;
        case ERROR_WRITE_PROTECT: return REG_STATUS_WRITE_ERROR;
        case ERROR_SHARING_VIOLATION: return REG_STATUS_SHARING_VIOLATION;
        case ERROR_LOCK_VIOLATION: return REG_STATUS_LOCKING_VIOLATION;
        case ERROR_PRIVILEGE_NOT_HELD: return REG_STATUS_PERMISSION_DENIED;
        default: return REG_STATUS_INDETERMINATE;
    }
}

const char* statusName(RegStatus status) {
    switch (status) {
        case REG_STATUS_WRITE_ERROR: return "WriteError";
        case REG_STATUS_KEY_NOT_FOUND: return "KeyNotFound";
        case REG_STATUS_PERMISSION_DENIED: return "PermissionDenied";
        case REG_STATUS_NODE_UNREACHABLE: return "NodeUnreachable";
        case REG_STATUS_SHARING_VIOLATION: return "SharingViolation";
        case REG_STATUS_LOCKING_VIOLATION: return "LockingViolation";
        case REG_STATUS_INVALID_KEY: return "InvalidKey";
        default: return "Indeterminate_OS_Error";
    }
}
