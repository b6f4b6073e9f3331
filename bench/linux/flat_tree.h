// The tree that the scaling runs list, copy and delete: one key holding half its items as
// values and half as subkeys without contents, all written through the registry library.
// Every item sits in the same key, which is the hardest case for the stand-in's per-key
// trees.
#pragma once

#include <string>

#include "bench_keys.h"

// Writes items / 2 values "value-N" (REG_SZ, 16 bytes) and items / 2 subkeys "key-N" below
// path. Returns the library's status: 0 when every item was written.
int buildFlatTree(const std::string& path, int items);
