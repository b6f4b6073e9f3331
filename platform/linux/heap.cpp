// The runtime library's heap is the C library's.
#include "target.h"

namespace duz::target {
void* malloc(size_t size) { return std::malloc(size); }
void free(void* block) { std::free(block); }
}  // namespace duz::target
