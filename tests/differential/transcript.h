// The record of a differential run: one line per operation with its number, its name, its
// arguments, its result code and every byte it read back, so that two runs of one seed can be
// compared line by line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "os.h"
// GUARD_BYTE presets every output buffer, OUTPUT_SENTINEL every numeric output.
#include "sentinels.h"

struct Transcript {
    FILE* out;
    std::string line;

    void begin(uint32_t index, const char* operation);
    // Text shown between quotes, with backslash, quote and every byte outside printable ASCII
    // escaped; a null pointer shows as null.
    void text(const char* label, const char* value);
    void text(const char* label, const std::string& value) { text(label, value.c_str()); }
    void number(const char* label, int64_t value);
    // Every byte in hex; a run of eight or more equal bytes shows as [byte*count], so that
    // whole buffers, guard bytes included, stay short.
    void hex(const char* label, const BYTE* data, size_t size);
    void end();
};
