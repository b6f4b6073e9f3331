// The instructions that one regGetValue and one copied item cost on the stand-in registry,
// counted by callgrind rather than timed, so the machine's load cannot move them.
// scripts/bench.sh runs this program twice under callgrind, collecting once inside
// readValues and once inside copyTree; bench/report.py takes from each count the part spent
// in the stand-in's name lookups.
#include <cstdio>
#include <string>

#include "flat_tree.h"
#include "registry_lib.h"

namespace {

constexpr int kReads = 1000;
constexpr int kItems = 1000;

// Out of line, so callgrind can collect inside them alone.
[[gnu::noinline]] int readValues() {
    char buffer[REG_VALUE_BUFFER_SIZE];
    int failed = 0;
    for (int i = 0; i < kReads; ++i)
        failed += regGetValue(kBenchRoot, kReadPath, kValueName, buffer, nullptr) != REG_STATUS_OK;
    return failed;
}

[[gnu::noinline]] int copyTree() {
    return regCopyTree(kBenchRoot, kSource.c_str(), kBenchRoot, kCopy.c_str(), nullptr);
}

}  // namespace

int main() {
    char buffer[REG_VALUE_BUFFER_SIZE];
    // The first call of each kind sets up what later calls share (the code page, the store).
    if (regSetExpandString(kBenchRoot, kReadPath, kValueName, kValueText, nullptr) != REG_STATUS_OK ||
        regGetValue(kBenchRoot, kReadPath, kValueName, buffer, nullptr) != REG_STATUS_OK ||
        buildFlatTree(kSource, kItems) != REG_STATUS_OK) {
        std::fputs("lookup_instructions: setting up the keys failed\n", stderr);
        return 1;
    }
    if (readValues() != 0 || copyTree() != REG_STATUS_OK) {
        std::fputs("lookup_instructions: a read or the copy failed\n", stderr);
        return 1;
    }
    std::printf("{\"reads\": %d, \"items\": %d}\n", kReads, kItems);
    return 0;
}
