// The usual mapping from Windows results and the names of the statuses.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "registry_lib.h"

namespace {

// Two tables drive the checks: one sends Windows results through regMapStatus, the other sends
// status numbers through statusName. They meet in the fallback: a result without a status of its
// own gives 29, and 29 is named Indeterminate_OS_Error.
TEST(StatusMapping, TheUsualMappingGivesEachWindowsResultItsStatus) {
    struct Case {
        LONG windowsResult;
        RegStatus status;
    };
    // Results 5 and 1314 share status 27, so a status does not lead back to one result. The number
    // 22 is the status for result 2, yet as a result it gives 29.
    const Case cases[] = {
        {0, 0},    {2, 22},   {3, 29},    {5, 27},      {19, 21},       {32, 53},
        {33, 54},  {234, 29}, {259, 29},  {1314, 27},   {22, 29},       {87, 29},
        {-1, 29},  {1, 29},   {120, 29},  {INT32_MIN, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Windows result " + std::to_string(c.windowsResult));
        EXPECT_EQ(regMapStatus(c.windowsResult), c.status);
    }
}

TEST(StatusNames, EachStatusNamesAsItsKindAndEveryOtherNumberAsIndeterminate) {
    struct Case {
        RegStatus status;
        const char* name;
    };
    const Case cases[] = {
        {21, "WriteError"},
        {22, "KeyNotFound"},
        {27, "PermissionDenied"},
        {30, "NodeUnreachable"},
        {53, "SharingViolation"},
        {54, "LockingViolation"},
        {60, "InvalidKey"},
        {0, "Indeterminate_OS_Error"},
        {5, "Indeterminate_OS_Error"},
        {29, "Indeterminate_OS_Error"},
        {61, "Indeterminate_OS_Error"},
        {-1, "Indeterminate_OS_Error"},
        {2, "Indeterminate_OS_Error"},
        {INT_MIN, "Indeterminate_OS_Error"},
        {INT_MAX, "Indeterminate_OS_Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        // A null name ends the whole test here, so the rows after it are not run.
        ASSERT_NE(statusName(c.status), nullptr);
        EXPECT_STREQ(statusName(c.status), c.name);
    }
}

}  // namespace
