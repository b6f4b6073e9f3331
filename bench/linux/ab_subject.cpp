// The figures that one build of the stand-in measures of itself for an A/B comparison: the
// store lock alone, an environment change, a value read and written, a tree listed, copied and
// deleted, and reads on eight threads against one.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ab_figures.h"
#include "flat_tree.h"
#include "linux/registry/key_store.h"
#include "os.h"
#include "registry_lib.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLockPairs = 20000;
constexpr int kCalls = 2000;
// Divides the time of each tree figure. The tree holds 500 values and 500 subkeys, and the labels
// in kFigures spell out 1000, so they must change with it.
constexpr int kTreeItems = 1000;
constexpr int kThreadReads = 20000;
constexpr int kThreads = 8;

// Reads the clock itself, so whatever runs between start and this call is counted: 3000000 ns over
// 2000 calls gives 1500.
double nanosecondsEach(Clock::time_point start, int operations) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / operations;
}

double writeLock() {
    duz::stand_in::SplitLock& lock = duz::stand_in::storeLock();
    const auto start = Clock::now();
    // The guard is the whole loop body, so it is destroyed, and the lock released, before the next
    // turn takes it again.
    for (int i = 0; i < kLockPairs; ++i) std::unique_lock<duz::stand_in::SplitLock> held(lock);
    return nanosecondsEach(start, kLockPairs);
}

double readLock() {
    duz::stand_in::SplitLock& lock = duz::stand_in::storeLock();
    const auto start = Clock::now();
    for (int i = 0; i < kLockPairs; ++i) std::shared_lock<duz::stand_in::SplitLock> held(lock);
    return nanosecondsEach(start, kLockPairs);
}

double environmentChange() {
    static const char* const texts[] = {"DUZ_AB_VARIABLE=one value", "DUZ_AB_VARIABLE=another"};
    const auto start = Clock::now();
    // The two texts alternate, so each call gives the variable a different value from the call
    // before.
    for (int i = 0; i < kCalls; ++i) os::putenv(texts[i % 2]);
    return nanosecondsEach(start, kCalls);
}

double getValue() {
    char buffer[REG_VALUE_BUFFER_SIZE];
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) regGetValue(kBenchRoot, kReadPath, kValueName, buffer, nullptr);
    return nanosecondsEach(start, kCalls);
}

double setValue() {
    const auto start = Clock::now();
    // Writes a value beside the one that getValue reads, in the same key, so the read figure's own
    // value stays as setUp left it.
    for (int i = 0; i < kCalls; ++i)
        regSetExpandString(kBenchRoot, kReadPath, "written", kValueText, nullptr);
    return nanosecondsEach(start, kCalls);
}

double listTree() {
    char** names = nullptr;
    int32_t count = 0;
    const auto start = Clock::now();
    // Subkeys and values together make up the 1000 items, which is why one division covers both
    // lists. Freeing them is part of the time.
    regListSubKeys(kBenchRoot, kSource.c_str(), &names, &count, nullptr);
    regFreeNameList(names, count);
    regListValueNames(kBenchRoot, kSource.c_str(), &names, &count, nullptr);
    regFreeNameList(names, count);
    return nanosecondsEach(start, kTreeItems);
}

double copyTree() {
    const auto start = Clock::now();
    regCopyTree(kBenchRoot, kSource.c_str(), kBenchRoot, kCopy.c_str(), nullptr);
    // Taken before the delete, which is there only to clear the target so that the next batch
    // copies into an absent key again.
    const double each = nanosecondsEach(start, kTreeItems);
    regDeleteTree(kBenchRoot, kCopy.c_str(), nullptr);
    return each;
}

double deleteTree() {
    // Made before the clock starts, so only the delete is timed.
    regCopyTree(kBenchRoot, kSource.c_str(), kBenchRoot, kCopy.c_str(), nullptr);
    const auto start = Clock::now();
    regDeleteTree(kBenchRoot, kCopy.c_str(), nullptr);
    return nanosecondsEach(start, kTreeItems);
}

// Reads per second of all the threads together, from the moment all have started.
double readThroughput(int threadCount) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&] {
            char buffer[REG_VALUE_BUFFER_SIZE];
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kThreadReads; ++i)
                regGetValue(kBenchRoot, kReadPath, kValueName, buffer, nullptr);
        });
    while (ready < threadCount) std::this_thread::yield();
    // Read before go is set, so no read can run ahead of the clock, and starting the threads is
    // not counted.
    const auto start = Clock::now();
    go = true;
    for (std::thread& thread : threads) thread.join();
    // Turns time per read into reads per second: 160000 reads in 80 ms are 500 ns each, so 2000000
    // a second.
    return 1e9 / nanosecondsEach(start, threadCount * kThreadReads);
}

// Each thread makes the same number of reads however many run, so perfect scaling gives 8 and
// reads that wait for one another about 1.
double readScaling() { return readThroughput(kThreads) / readThroughput(1); }

// ab_compare pairs the figures of two builds by name, so one renamed in a single build drops out
// of the comparison.
constexpr AbFigure kFigures[] = {
    {"store lock taken alone and released", "ns", writeLock},
    {"store lock taken shared and released", "ns", readLock},
    {"environment change (os::putenv)", "ns", environmentChange},
    {"regGetValue", "ns", getValue},
    {"regSetExpandString", "ns", setValue},
    {"regListSubKeys + regListValueNames of 1000 items, per item", "ns", listTree},
    {"regCopyTree of 1000 items, per item", "ns", copyTree},
    {"regDeleteTree of 1000 items, per item", "ns", deleteTree},
    {"regGetValue on 8 threads against 1: throughput", "x", readScaling},
};

bool setUp() {
    return regSetExpandString(kBenchRoot, kReadPath, kValueName, kValueText, nullptr) ==
               REG_STATUS_OK &&
           buildFlatTree(kSource, kTreeItems) == REG_STATUS_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const AbFigure* duzAbFigures(size_t* count) {
    // A local static, so the keys are written on the first call only, and a failure then is the
    // answer to later calls too.
    static const bool ready = setUp();
    *count = sizeof kFigures / sizeof kFigures[0];
    return ready ? kFigures : nullptr;
}
