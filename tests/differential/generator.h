// What the differential run draws: key and value names, paths, registry types and value data.
#pragma once

#include <string>
#include <vector>

#include "os.h"
#include "prng.h"

// The names a run works with, drawn once from its seed, so that operations meet each other's
// keys and values. They hold characters of the whole ANSI code page; every use writes their
// letters in a new mixture of cases.
struct NamePool {
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

NamePool drawNamePool(Prng& prng);

// Writes letters of the name in the other case at random: ASCII ones, and those beyond ASCII
// whose other case the code page has.
std::string recase(Prng& prng, const std::string& name);

// A path of zero to three key names below some key; the empty path names that key itself.
// Now and then doubled or trailing backslashes, which the registry accepts.
std::string drawRelativePath(Prng& prng, const NamePool& names);

// A value name of the pool; the empty one is the default value.
std::string drawValueName(Prng& prng, const NamePool& names);

DWORD drawType(Prng& prng);

// Value data for the type, mostly small, sometimes around the 4096-byte limit of the registry
// library's reads, rarely large. One byte more than the data follows it in the vector, zero
// or not at random, since a writer of string data may or may not look one byte further.
std::vector<BYTE> drawData(Prng& prng, DWORD type);

// A buffer size for a read: small, around the value sizes drawn, or large.
DWORD drawBufferSize(Prng& prng);
