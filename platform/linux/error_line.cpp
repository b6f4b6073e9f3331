// perror as the Windows runtime writes it: the message, ": ", the runtime's text for the error
// number and a line end, as one write under the standard-error stream's lock.
#include <cerrno>
#include <cstdio>
#include <string>

#include "target.h"

namespace {

// The Windows runtime's texts for the error numbers that the stand-ins report.
const char* errorText(int number) {
    switch (number) {
        case ENOENT: return "No such file or directory";
        case ENOMEM: return "Not enough space";
        case EACCES: return "Permission denied";
        default: return "Unknown error";
    }
}

}  // namespace

namespace duz::target {

// Like the Windows runtime, an empty or missing message leaves out the message and ": ".
void perror(const char* message) {
    const char* text = errorText(errno);
    try {
        std::string line = message && *message ? std::string(message) + ": " : std::string();
        line += text;
        line += '\n';
        flockfile(stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        funlockfile(stderr);
    } catch (...) {
        // Out of memory for the line: there is nothing left to report it with.
    }
}

}  // namespace duz::target
