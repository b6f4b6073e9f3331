// Every routine of the registry library that works on a key, each called one way, so that what
// they all share (a path no key can have, an unknown root, a machine out of reach, a failing
// step) is tested once over all of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "registry_lib.h"
#include "sentinels.h"
#include "value_buffer.h"

// The keys a call works on.
struct RoutineKeys {
    std::string empty;  // an existing key with nothing in it
    std::string full;   // an existing key with the REG_SZ value "v"
    std::string fresh;  // a key that does not exist yet
};

// Every output any routine writes, preset to sentinels; a name list handed out is freed.
struct RoutineOutputs {
    RoutineOutputs() = default;
    RoutineOutputs(const RoutineOutputs&) = delete;
    RoutineOutputs& operator=(const RoutineOutputs&) = delete;
    ~RoutineOutputs();

    // No output written.
    bool untouched() const;

    int32_t exists = SIGNED_OUTPUT_SENTINEL;
    ValueBuffer buffer;
    ValueKind kind = SIGNED_OUTPUT_SENTINEL;
    uint32_t byteCount = OUTPUT_SENTINEL;
    int32_t expandable = SIGNED_OUTPUT_SENTINEL;
    char** names = outputSentinel<char**>();
    int32_t nameCount = SIGNED_OUTPUT_SENTINEL;
};

struct Routine {
    const char* name;
    // Calls the routine with rootName for every root it takes: a value routine on the value
    // "v" of full (a write on fresh), a key routine on empty (a creation on fresh), a listing
    // on full, a copy or replacement from full to fresh.
    RegStatus (*call)(const char* rootName, const RoutineKeys& keys, const char* machine,
                      RoutineOutputs& outputs);
    bool tree;  // a tree routine or a listing, which walks or reads a whole key
};

std::span<const Routine> everyRoutine();
// The row of that name; a name no row has ends the test program.
const Routine& routineNamed(std::string_view name);
