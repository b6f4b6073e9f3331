// The two values tests preset memory to before a call, so that what the call wrote shows.
#pragma once

#include <cstdint>
#include <type_traits>

// An output preset before the call, so that an output the call did not write shows.
constexpr uint32_t OUTPUT_SENTINEL = 0xdeadbeef;
// The same bits in the library's int32_t outputs (flags, counts, kinds).
constexpr int32_t SIGNED_OUTPUT_SENTINEL = static_cast<int32_t>(OUTPUT_SENTINEL);
// The same bits in a pointer or handle output.
template <typename T>
T outputSentinel() {
    static_assert(std::is_pointer_v<T>);
    return reinterpret_cast<T>(uintptr_t{OUTPUT_SENTINEL});
}

// What a buffer and the guard bytes behind it are filled with, so that each byte a call wrote
// shows: as a byte, a character and a UTF-16 unit.
constexpr unsigned char GUARD_BYTE = 0xbd;
constexpr char GUARD_CHAR = static_cast<char>(GUARD_BYTE);
constexpr uint16_t GUARD_UNIT = 0xbdbd;
