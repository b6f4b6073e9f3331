/*
 * Copies the host name from the Windows or POSIX call out of a zero-filled buffer into a string.
 */
#include "machine_name.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string localMachineName() {
#ifdef _WIN32
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);
    return name;
#else
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
#endif
}
