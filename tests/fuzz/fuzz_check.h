// What a fuzzing target does when a property it checks does not hold: it names the property
// and aborts, which libFuzzer reports as a crash with the input that found it.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}
