// perror writing its line in one piece: msvcrt's own perror writes the message, ": ", the text
// and the line end one by one, so lines of threads failing at once could interleave.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "target.h"

namespace target {

// Like the runtime's perror, an empty or missing message leaves out the message and ": ".
void perror(const char* message) {
    const char* text = std::strerror(errno);
    try {
        std::string line = message && *message ? std::string(message) + ": " : std::string();
        line += text;
        line += '\n';
        _lock_file(stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        _unlock_file(stderr);
    } catch (...) {
        // Out of memory for the line: there is nothing left to report it with.
    }
}

}  // namespace target
