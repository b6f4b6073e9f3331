// The generator behind every random choice of the differential run: splitmix64, so that one
// seed gives the same sequence on both targets whatever their standard library.
#pragma once

#include <cstdint>

struct Prng {
    uint64_t state;

    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1; n is not 0.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
    // A number from low to high, both included.
    uint32_t between(uint32_t low, uint32_t high) { return low + below(high - low + 1); }
    // True in about the given share of a hundred calls.
    bool percent(uint32_t share) { return below(100) < share; }
    uint8_t byte() { return static_cast<uint8_t>(next() >> 56); }
};
