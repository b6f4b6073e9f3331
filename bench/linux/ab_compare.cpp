// Sets two builds of the stand-in side by side in one process: loads each build's
// libDuzAbSubject.so (A, the one measured against, then B), and for every figure runs rounds in
// which both measure one batch, A first in even rounds and B first in odd ones, so that a
// busy moment of the machine falls on both alike. Writes one JSON line per figure: the median of
// each side, and the median and quartiles of the rounds' ratios B/A.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ab_figures.h"

namespace {

constexpr int kWarmUpRounds = 3;

struct Build {
    const AbFigure* figures = nullptr;
    size_t count = 0;
};

bool load(const char* file, Build* build) {
    // Local, so each build keeps its own registry, environment and thread slots.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "ab_compare: %s\n", dlerror());
        return false;
    }
    const auto figures = reinterpret_cast<AbFiguresFunction>(dlsym(library, "duzAbFigures"));
    build->figures = figures ? figures(&build->count) : nullptr;
    if (!build->figures) std::fprintf(stderr, "ab_compare: %s did not set up\n", file);
    return build->figures != nullptr;
}

// The value at the fraction of the way through the sorted values.
double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

void compare(const AbFigure& a, const AbFigure& b, int rounds) {
    for (int round = 0; round < kWarmUpRounds; ++round) {
        a.measure();
        b.measure();
    }
    std::vector<double> as, bs, ratios;
    for (int round = 0; round < rounds; ++round) {
        double x, y;
        if (round % 2 == 0) {
            x = a.measure();
            y = b.measure();
        } else {
            y = b.measure();
            x = a.measure();
        }
        as.push_back(x);
        bs.push_back(y);
        ratios.push_back(y / x);
    }
    std::printf("{\"name\": \"%s\", \"unit\": \"%s\", \"a\": %.4g, \"b\": %.4g, \"ratio\": %.4f, "
                "\"ratio_low\": %.4f, \"ratio_high\": %.4f, \"rounds\": %d}\n",
                a.name, a.unit, quantile(as, 0.5), quantile(bs, 0.5), quantile(ratios, 0.5),
                quantile(ratios, 0.25), quantile(ratios, 0.75), rounds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: ab_compare A/libDuzAbSubject.so B/libDuzAbSubject.so [rounds]\n", stderr);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 31;
    Build a, b;
    if (!load(argv[1], &a) || !load(argv[2], &b)) return 1;
    for (size_t i = 0; i < a.count; ++i)
        for (size_t j = 0; j < b.count; ++j)
            if (std::strcmp(a.figures[i].name, b.figures[j].name) == 0)
                compare(a.figures[i], b.figures[j], rounds);
    return 0;
}
