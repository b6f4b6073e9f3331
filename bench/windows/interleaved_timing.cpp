/*
 * Runs two timed jobs side by side and reduces their per-round seconds to medians and quartiles.
 * The jobs time themselves, normally with secondsNow, and compareInterleaved only orders the calls
 * and gathers what they return. A failed step ends the process, so no figure comes from a broken
 * run.
 */
#include "interleaved_timing.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The value at the fraction of the way through the values in order: 0.5 is the median.
double quantile(std::vector<double> values, double fraction) {
    // Takes its own copy, because sorting must not disturb the caller's round order. Rounds to the
    // nearest index: with 9 values, 0.25 gives 2.5, cut to index 2, and 0.5 gives index 4. At
    // least one value is needed, since size() - 1 wraps on an empty vector.
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

}  // namespace

double secondsNow() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Comparison compareInterleaved(int warmUpRounds, int rounds, const TimedSide& baseline,
                              const TimedSide& ours) {
    for (int r = 0; r < warmUpRounds; ++r) {
        baseline();
        ours();
    }
    std::vector<double> baselineSeconds;
    std::vector<double> oursSeconds;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double b = 0;
        double o = 0;
        if (r % 2 == 0) {
            b = baseline();
            o = ours();
        } else {
            o = ours();
            b = baseline();
        }
        baselineSeconds.push_back(b);
        oursSeconds.push_back(o);
        // Divided within the round, so the median ratio can differ from the ratio of the two
        // medians.
        ratios.push_back(o / b);
    }
    return {median(baselineSeconds), median(oursSeconds), median(ratios), quantile(ratios, 0.25),
            quantile(ratios, 0.75)};
}

void benchmarkFailed(const char* what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

void printComparison(const char* name, const char* baseline, const Comparison& comparison) {
    std::printf("{\"name\":\"%s\",\"baseline\":\"%s\",\"baseline_s\":%.9g,\"ours_s\":%.9g,"
                "\"ratio\":%.4f,\"ratio_low\":%.4f,\"ratio_high\":%.4f}\n",
                name, baseline, comparison.baselineSeconds, comparison.oursSeconds, comparison.ratio,
                comparison.ratioLow, comparison.ratioHigh);
    std::fflush(stdout);
}
