// A value buffer for the value reads: REG_VALUE_BUFFER_SIZE bytes preset to the guard byte,
// followed by guard bytes that no routine may touch.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "registry_lib.h"
#include "sentinels.h"

class ValueBuffer {
public:
    static constexpr size_t guardSize = 16;

    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    // The guard bytes behind the buffer are untouched.
    bool guardIntact() const { return allEqual(REG_VALUE_BUFFER_SIZE, bytes_.size(), GUARD_CHAR); }
    // No byte of the buffer was written.
    bool untouched() const { return allEqual(0, bytes_.size(), GUARD_CHAR); }
    // Every byte from offset to the end of the buffer is zero.
    bool zeroFrom(size_t offset) const { return allEqual(offset, REG_VALUE_BUFFER_SIZE, '\0'); }
    std::string prefix(size_t size) const { return std::string(bytes_.data(), size); }

private:
    bool allEqual(size_t from, size_t to, char expected) const {
        for (size_t i = from; i < to; ++i)
            if (bytes_[i] != expected) return false;
        return true;
    }

    std::vector<char> bytes_ = std::vector<char>(REG_VALUE_BUFFER_SIZE + guardSize, GUARD_CHAR);
};
