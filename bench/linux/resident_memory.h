// The process's resident memory, for measuring what a data structure holds.
#pragma once

#include <cstddef>

// Resident bytes after the heap has handed its free pages back to the system, so that the
// figure counts what is held rather than what was once used.
size_t residentBytes();
