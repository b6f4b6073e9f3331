// What a build of the stand-in measures of itself when it is loaded beside another build, so
// that the two can be set side by side in one process, round by round (ab_compare.cpp). Each
// build is a shared library of its own (ab_subject.cpp) with its own registry and
// environment; this table is the one thing it exports.
#pragma once

#include <cstddef>

struct AbFigure {
    const char* name;
    const char* unit;  // of what measure returns
    // One batch of the figure's work: the time per operation, or for a throughput ratio the
    // ratio, measured afresh.
    double (*measure)();
};

// Sets up the keys and the variable the figures use (once) and gives the table, or null when
// setting up failed.
extern "C" const AbFigure* duzAbFigures(size_t* count);
using AbFiguresFunction = decltype(&duzAbFigures);
