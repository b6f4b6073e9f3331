// The check that the stand-in's load or save of a registry file refuses each of a table of
// files, naming it and the reason in one line.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A file that the load or the save cannot read or write, and the reason its line gives.
struct RefusedFile {
    std::string file;
    const char* reason;
};

// Tries each file, which must give false and write one line to standard error, nothing else:
// "Duz64Izu221: registry file <file>: cannot be <doing> (<reason>)<after>".
void expectEachRefused(const std::function<bool(const char*)>& attempt, const char* doing,
                       const char* after, const std::vector<RefusedFile>& files);
