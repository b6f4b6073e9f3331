/*
 * Reads the resident page count from /proc/self/statm and scales it to bytes; an unreadable file
 * gives 0.
 */
#include "resident_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

size_t residentBytes() {
    malloc_trim(0);
    size_t totalPages = 0;
    size_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
