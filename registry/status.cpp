// RegStatus: the three mappings from Windows results, and the name of each status.
#include "registry_internal.h"

namespace duz {

namespace {

// Each Windows result that a mapping names, with its status under the usual, the deletion
// and the creation mapping. Every other result gives 29 under all three.
struct StatusRow {
    LONG windowsResult;
    RegStatus usual;
    RegStatus deletion;
    RegStatus creation;
};

// The columns differ in two rows. ERROR_FILE_NOT_FOUND is KeyNotFound under the usual and the
// deletion mapping, but a creation that gets it is indeterminate. ERROR_PRIVILEGE_NOT_HELD is a
// denied permission under the usual mapping alone.
constexpr StatusRow statusRows[] = {
    {ERROR_SUCCESS, REG_STATUS_OK, REG_STATUS_OK, REG_STATUS_OK},
    {ERROR_FILE_NOT_FOUND, REG_STATUS_KEY_NOT_FOUND, REG_STATUS_KEY_NOT_FOUND,
     REG_STATUS_INDETERMINATE},
    {ERROR_ACCESS_DENIED, REG_STATUS_PERMISSION_DENIED, REG_STATUS_PERMISSION_DENIED,
     REG_STATUS_PERMISSION_DENIED},
    {ERROR_WRITE_PROTECT, REG_STATUS_WRITE_ERROR, REG_STATUS_WRITE_ERROR, REG_STATUS_WRITE_ERROR},
    {ERROR_SHARING_VIOLATION, REG_STATUS_SHARING_VIOLATION, REG_STATUS_SHARING_VIOLATION,
     REG_STATUS_SHARING_VIOLATION},
    {ERROR_LOCK_VIOLATION, REG_STATUS_LOCKING_VIOLATION, REG_STATUS_LOCKING_VIOLATION,
     REG_STATUS_LOCKING_VIOLATION},
    {ERROR_PRIVILEGE_NOT_HELD, REG_STATUS_PERMISSION_DENIED, REG_STATUS_INDETERMINATE,
     REG_STATUS_INDETERMINATE},
};

// The member pointer picks the column, so the three public mappings share one search of the table.
// The first matching row decides, so a second row for the same Windows result would have no
// effect.
RegStatus mapBy(LONG windowsResult, RegStatus StatusRow::*mapping) {
    for (const StatusRow& row : statusRows)
        if (row.windowsResult == windowsResult) return row.*mapping;
    return REG_STATUS_INDETERMINATE;
}

}  // namespace

RegStatus regMapAbsenceAsAnswer(LONG windowsResult) {
    if (windowsResult == ERROR_FILE_NOT_FOUND || windowsResult == ERROR_PATH_NOT_FOUND)
        return REG_STATUS_OK;
    return regMapStatus(windowsResult);
}

RegStatus regMapDeletionStatus(LONG windowsResult) {
    return mapBy(windowsResult, &StatusRow::deletion);
}

RegStatus regMapCreationStatus(LONG windowsResult) {
    return mapBy(windowsResult, &StatusRow::creation);
}

}  // namespace duz

using namespace duz;

RegStatus regMapStatus(LONG windowsResult) { return mapBy(windowsResult, &StatusRow::usual); }

// The names are string literals, so the caller must neither free nor change them. REG_STATUS_OK
// has no case here and gets the default name, so success has to be ruled out before the name is
// used.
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
