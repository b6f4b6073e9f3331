// What a value read gave: the status and the buffer, and for regGetValueOfKind its outputs,
// each preset to the output sentinel so that one left alone shows.
#pragma once

#include <cstdint>

#include "registry_lib.h"
#include "sentinels.h"
#include "value_buffer.h"

struct ValueRead {
    ValueBuffer buffer;
    ValueKind kind = SIGNED_OUTPUT_SENTINEL;
    uint32_t byteCount = OUTPUT_SENTINEL;
    int32_t expandable = SIGNED_OUTPUT_SENTINEL;
    RegStatus status = SIGNED_OUTPUT_SENTINEL;
};
