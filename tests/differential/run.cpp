/*
 * Builds full key paths, an empty relative path meaning the base itself, and guarded buffers.
 */
#include "run.h"

std::string fullPath(const Run& run, const std::string& relative) {
    return relative.empty() ? run.base : run.base + "\\" + relative;
}

std::vector<BYTE> guardedBuffer(size_t size) { return std::vector<BYTE>(size + GUARD_SIZE, GUARD_BYTE); }
