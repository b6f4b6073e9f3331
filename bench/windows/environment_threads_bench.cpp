// Environment lookups of the Windows build, as GetEnv makes them (os::getenv under the
// environment's lock, around the runtime's getenv), on 1, 2, 4 and 8 threads at once, all on
// the same variable. Each thread count runs for a fixed time per round; the figure is the
// median over the rounds of the lookups per second of all threads together, printed as one
// JSON line per thread count.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "interleaved_timing.h"
#include "os.h"

namespace {

constexpr const char kVariable[] = "DUZ_BENCH_VARIABLE";
constexpr double kRoundSeconds = 0.2;
constexpr int kRounds = 9;

double lookupsPerSecond(int threads) {
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    std::vector<long long> counts(static_cast<size_t>(threads) * 16, 0);  // apart by cache lines
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            long long count = 0;
            ready.fetch_add(1);
            while (ready.load() < threads) {
            }
            while (!stop.load(std::memory_order_relaxed)) {
                for (int i = 0; i < 256; ++i) {
                    os::lockEnvironment();
                    if (!os::getenv(kVariable)) benchmarkFailed("getenv");
                    os::unlockEnvironment();
                }
                count += 256;
            }
            counts[static_cast<size_t>(t) * 16] = count;
        });
    }
    while (ready.load() < threads) {
    }
    const double start = secondsNow();
    while (secondsNow() - start < kRoundSeconds) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    for (std::thread& thread : running) thread.join();
    const double seconds = secondsNow() - start;
    long long total = 0;
    for (int t = 0; t < threads; ++t) total += counts[static_cast<size_t>(t) * 16];
    return static_cast<double>(total) / seconds;
}

}  // namespace

int main() {
    if (os::putenv("DUZ_BENCH_VARIABLE=a value of some length") != 0) benchmarkFailed("putenv");
    const int threadCounts[] = {1, 2, 4, 8};
    std::vector<double> rounds[4];
    lookupsPerSecond(8);  // warm-up
    for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i < 4; ++i) rounds[(i + r) % 4].push_back(lookupsPerSecond(threadCounts[(i + r) % 4]));
    double single = 0;
    for (int i = 0; i < 4; ++i) {
        std::sort(rounds[i].begin(), rounds[i].end());
        const double median = rounds[i][rounds[i].size() / 2];
        if (i == 0) single = median;
        std::printf("{\"name\":\"environment lookup, %d threads\",\"threads\":%d,\"items_per_second\":%.0f,"
                    "\"ratio\":%.3f,\"spread\":[%.0f,%.0f]}\n",
                    threadCounts[i], threadCounts[i], median, median / single, rounds[i].front(),
                    rounds[i].back());
    }
    return 0;
}
