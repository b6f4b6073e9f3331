// The keys that the Linux benchmarks write, all below one key of the current user's hive: the
// value that the read figures read, and the tree that the scaling figures list, copy and
// delete, with the place it is copied to.
#pragma once

#include <string>

constexpr const char kBenchRoot[] = "HKEY_CURRENT_USER";
constexpr const char kReadPath[] = "Software\\Duz64Izu221Bench\\read";
constexpr const char kValueName[] = "value";
constexpr const char kValueText[] = "a value of some length";
inline const std::string kSource = "Software\\Duz64Izu221Bench\\source";
inline const std::string kCopy = "Software\\Duz64Izu221Bench\\copy";
