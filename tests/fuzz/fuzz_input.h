// Reads a fuzzer's input as a stream of choices; once it is used up every choice is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzInput {
    const uint8_t* data;
    size_t size;

    bool empty() const { return size == 0; }
    uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // A number from 0 to n - 1; n is not 0.
    uint32_t below(uint32_t n) {
        const uint32_t value = static_cast<uint32_t>(byte()) | static_cast<uint32_t>(byte()) << 8;
        return value % n;
    }
    // Up to max bytes, as many as the next byte asks for.
    std::string bytes(size_t max) {
        std::string out;
        const size_t length = below(static_cast<uint32_t>(max + 1));
        for (size_t i = 0; i < length && size > 0; ++i) out += static_cast<char>(byte());
        return out;
    }
};
