// Registry reads through regGetValue and environment lookups through os::getenv (under the
// environment's lock, as GetEnv makes them) on 1, 2, 4 and 8 threads at once, all on the same
// value and the same variable. items_per_second is the throughput of all threads together.
#include <benchmark/benchmark.h>

#include "bench_keys.h"
#include "os.h"
#include "registry_lib.h"

namespace {

constexpr const char kVariable[] = "DUZ_BENCH_VARIABLE";

void BM_RegistryRead(benchmark::State& state) {
    char buffer[REG_VALUE_BUFFER_SIZE];
    for (auto _ : state) benchmark::DoNotOptimize(regGetValue(kBenchRoot, kReadPath, kValueName, buffer, nullptr));
    state.SetItemsProcessed(state.iterations());
}

void BM_EnvironmentLookup(benchmark::State& state) {
    for (auto _ : state) {
        os::lockEnvironment();
        benchmark::DoNotOptimize(os::getenv(kVariable));
        os::unlockEnvironment();
    }
    state.SetItemsProcessed(state.iterations());
}

void threads(benchmark::internal::Benchmark* b) {
    b->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_RegistryRead)->Apply(threads);
BENCHMARK(BM_EnvironmentLookup)->Apply(threads);

int main(int argc, char** argv) {
    if (regSetExpandString(kBenchRoot, kReadPath, kValueName, kValueText, nullptr) != REG_STATUS_OK)
        return 1;
    os::putenv("DUZ_BENCH_VARIABLE=a value of some length");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
