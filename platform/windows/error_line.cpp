// perror writing its line in one piece: msvcrt's own perror writes the message, ": ", the text
// and the line end one by one, so lines of threads failing at once could interleave.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "target.h"

namespace duz::target {

// Like the runtime's perror, an empty or missing message leaves out the message and ": ".
void perror(const char* message) {
    const char* text = std::strerror(errno);
    const char* prefix = message && *message ? message : "";
    const char* separator = *prefix ? ": " : "";
    const size_t lengths[] = {std::strlen(prefix), std::strlen(separator), std::strlen(text), 1};
    const char* pieces[] = {prefix, separator, text, "\n"};
    size_t total = 0;
    for (const size_t length : lengths) total += length;
    char* line = static_cast<char*>(std::malloc(total));
    _lock_file(stderr);
    if (line) {
        size_t at = 0;
        for (size_t i = 0; i < 4; ++i) {
            std::memcpy(line + at, pieces[i], lengths[i]);
            at += lengths[i];
        }
        std::fwrite(line, 1, total, stderr);
    } else {
        // Out of memory for the line: the pieces, still under the stream's lock.
        for (size_t i = 0; i < 4; ++i) std::fwrite(pieces[i], 1, lengths[i], stderr);
    }
    _unlock_file(stderr);
    std::free(line);
}

}  // namespace duz::target
