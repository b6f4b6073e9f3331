// Times the library against the platform's own functions: after warm-up rounds, every round
// runs both sides, taking turns going first, and each figure is a median over the rounds, so
// that a slow moment of the machine touches both sides alike.
#pragma once

#include <functional>

// One side of a comparison: does its job once and returns the seconds that the part to be
// compared took.
using TimedSide = std::function<double()>;

struct Comparison {
    double baselineSeconds;  // median of the platform's side
    double oursSeconds;      // median of the library's side
    double ratio;            // median of the rounds' ratios, ours to the baseline
    double ratioLow;         // their spread: the lower and the upper quartile
    double ratioHigh;
};

// Seconds on the high-resolution counter, from an arbitrary start.
double secondsNow();

Comparison compareInterleaved(int warmUpRounds, int rounds, const TimedSide& baseline,
                              const TimedSide& ours);

// Reports on standard error that a step of the benchmark failed, and ends the program.
[[noreturn]] void benchmarkFailed(const char* what);

// Prints the comparison as one JSON line on standard output.
void printComparison(const char* name, const char* baseline, const Comparison& comparison);
