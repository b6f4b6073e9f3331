/*
 * Reads one variable from the process environment, through GetEnvironmentVariableA on Windows and
 * getenv elsewhere, and returns nullopt if it is not set, but an empty string if it is set to
 * nothing.
 */
#include "process_environment.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

std::optional<std::string> processVariable(const std::string& name) {
    std::vector<char> value(65536);
    // An empty value also gives length 0, so an old error code could make it look missing.
    SetLastError(0);
    const DWORD length =
        GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string(value.data(), length);
}
#else
#include <cstdlib>

std::optional<std::string> processVariable(const std::string& name) {
    const char* value = ::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}
#endif
