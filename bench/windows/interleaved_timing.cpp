#include "interleaved_timing.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
        ratios.push_back(o / b);
    }
    return {median(baselineSeconds), median(oursSeconds), median(ratios)};
}

void benchmarkFailed(const char* what) {
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(1);
}

void printComparison(const char* name, const char* baseline, const Comparison& comparison) {
    std::printf("{\"name\":\"%s\",\"baseline\":\"%s\",\"baseline_s\":%.9g,\"ours_s\":%.9g,\"ratio\":%.4f}\n",
                name, baseline, comparison.baselineSeconds, comparison.oursSeconds, comparison.ratio);
    std::fflush(stdout);
}
