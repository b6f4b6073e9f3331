// Listing (with the stand-in's enumeration under it, the name blocks it hands out alone, and
// its floor: the listing's contract written out by hand over the stand-in),
// copying and deleting trees of 1000, 10000 and 100000 items on the stand-in registry, and the
// resident memory that a tree and its listings hold per item. Every figure carries the counter
// "items", so the cost per item is the time divided by it. scripts/bench.sh runs each figure
// and size in a process of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flat_tree.h"
#include "os.h"
#include "registry_lib.h"
#include "resident_memory.h"

namespace {

void mustSucceed(benchmark::State& state, RegStatus status, const char* what) {
    if (status != REG_STATUS_OK) state.SkipWithError(what);
}

void listBoth(benchmark::State& state) {
    char** names = nullptr;
    int32_t count = 0;
    mustSucceed(state, regListSubKeys(kBenchRoot, kSource.c_str(), &names, &count, nullptr),
                "regListSubKeys failed");
    regFreeNameList(names, count);
    mustSucceed(state, regListValueNames(kBenchRoot, kSource.c_str(), &names, &count, nullptr),
                "regListValueNames failed");
    regFreeNameList(names, count);
}

void BM_List(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    mustSucceed(state, buildFlatTree(kSource, items), "building the tree failed");
    for (auto _ : state) listBoth(state);
    state.counters["items"] = items;
    regDeleteTree(kBenchRoot, kSource.c_str(), nullptr);
}

// The stand-in's own part of a listing: RegEnumKeyA and RegEnumValueA over every entry, in
// order, through one handle.
void BM_Enumerate(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    mustSucceed(state, buildFlatTree(kSource, items), "building the tree failed");
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(HKEY_CURRENT_USER, kSource.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        state.SkipWithError("RegOpenKeyExA failed");
    for (auto _ : state) {
        char name[1024];
        DWORD found = 0;
        while (os::RegEnumKeyA(key, found, name, sizeof name) == ERROR_SUCCESS) ++found;
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof name;
            if (os::RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            ++found;
        }
        if (found != static_cast<DWORD>(items)) state.SkipWithError("the listing missed entries");
    }
    os::RegCloseKey(key);
    state.counters["items"] = items;
    regDeleteTree(kBenchRoot, kSource.c_str(), nullptr);
}

// What a listing's results alone cost, with no registry under them: the blocks that the two
// lists hand out, allocated, filled and freed as a listing of the same tree does (each subkey
// name in a zero-filled block of 1025 bytes, each value name in its length plus one). At
// 100000 items the subkey blocks come to 51 MB, which no cache holds, so this is the floor
// under the listing's own growth in cost per item.
constexpr size_t kSubkeyNameBlock = 1025;

void BM_ListBlocks(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    std::vector<std::string> keyNames;
    std::vector<std::string> valueNames;
    for (int i = 0; i < items / 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "key-%06d", i);
        keyNames.emplace_back(name);
        std::snprintf(name, sizeof name, "value-%06d", i);
        valueNames.emplace_back(name);
    }
    std::vector<char*> blocks(keyNames.size());
    for (auto _ : state) {
        for (size_t i = 0; i < keyNames.size(); ++i) {
            blocks[i] = static_cast<char*>(os::malloc(kSubkeyNameBlock));
            std::memset(blocks[i], 0, kSubkeyNameBlock);
            std::memcpy(blocks[i], keyNames[i].data(), keyNames[i].size());
        }
        for (char* block : blocks) os::free(block);
        for (size_t i = 0; i < valueNames.size(); ++i) {
            blocks[i] = static_cast<char*>(os::malloc(valueNames[i].size() + 1));
            std::memcpy(blocks[i], valueNames[i].c_str(), valueNames[i].size() + 1);
        }
        for (char* block : blocks) os::free(block);
        benchmark::ClobberMemory();
    }
    state.counters["items"] = items;
}

// The listing's floor: what its contract makes any listing of the tree do, written out by hand
// over the stand-in's enumeration with no library around it. One handle; for the subkeys and
// then the values a pass that counts, an array of that size and a pass that copies each name
// into its block (a zero-filled 1025 bytes for a subkey name, its length plus one for a value
// name); then everything freed.
void listByHand(HKEY key, bool subkeys) {
    char name[1025] = {};
    DWORD size = 1024;
    auto nameAt = [&](DWORD index) {
        if (subkeys) return os::RegEnumKeyA(key, index, name, 1024);
        size = 1024;
        return os::RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    };
    DWORD count = 0;
    while (nameAt(count) == ERROR_SUCCESS) ++count;
    char** list = static_cast<char**>(os::malloc(sizeof(char*) * count));
    for (DWORD i = 0; i < count; ++i) {
        nameAt(i);
        const size_t length = subkeys ? std::strlen(name) : size;
        list[i] = static_cast<char*>(os::malloc(subkeys ? kSubkeyNameBlock : length + 1));
        if (subkeys) std::memset(list[i], 0, kSubkeyNameBlock);
        std::memcpy(list[i], name, length + 1);
    }
    for (DWORD i = 0; i < count; ++i) os::free(list[i]);
    os::free(list);
}

void BM_ListFloor(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    mustSucceed(state, buildFlatTree(kSource, items), "building the tree failed");
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(HKEY_CURRENT_USER, kSource.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        state.SkipWithError("RegOpenKeyExA failed");
    for (auto _ : state) {
        listByHand(key, true);
        listByHand(key, false);
        benchmark::ClobberMemory();
    }
    os::RegCloseKey(key);
    state.counters["items"] = items;
    regDeleteTree(kBenchRoot, kSource.c_str(), nullptr);
}

void BM_Copy(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    mustSucceed(state, buildFlatTree(kSource, items), "building the tree failed");
    for (auto _ : state) {
        mustSucceed(state, regCopyTree(kBenchRoot, kSource.c_str(), kBenchRoot, kCopy.c_str(), nullptr),
                    "regCopyTree failed");
        state.PauseTiming();
        regDeleteTree(kBenchRoot, kCopy.c_str(), nullptr);
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    regDeleteTree(kBenchRoot, kSource.c_str(), nullptr);
}

void BM_Delete(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        mustSucceed(state, buildFlatTree(kCopy, items), "building the tree failed");
        state.ResumeTiming();
        mustSucceed(state, regDeleteTree(kBenchRoot, kCopy.c_str(), nullptr), "regDeleteTree failed");
    }
    state.counters["items"] = items;
}

// Resident bytes per item held by the tree itself, and by the two name lists of a listing
// while the caller holds them.
void BM_Memory(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    double treeBytes = 0;
    double listBytes = 0;
    for (auto _ : state) {
        const double empty = static_cast<double>(residentBytes());
        mustSucceed(state, buildFlatTree(kSource, items), "building the tree failed");
        const double built = static_cast<double>(residentBytes());
        char** keyNames = nullptr;
        char** valueNames = nullptr;
        int32_t keyCount = 0;
        int32_t valueCount = 0;
        regListSubKeys(kBenchRoot, kSource.c_str(), &keyNames, &keyCount, nullptr);
        regListValueNames(kBenchRoot, kSource.c_str(), &valueNames, &valueCount, nullptr);
        listBytes = static_cast<double>(residentBytes()) - built;
        treeBytes = built - empty;
        regFreeNameList(keyNames, keyCount);
        regFreeNameList(valueNames, valueCount);
        regDeleteTree(kBenchRoot, kSource.c_str(), nullptr);
    }
    state.counters["items"] = items;
    state.counters["tree_bytes_per_item"] = treeBytes / items;
    state.counters["list_bytes_per_item"] = listBytes / items;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_List)->Apply(sizes);
BENCHMARK(BM_Enumerate)->Apply(sizes);
BENCHMARK(BM_ListBlocks)->Apply(sizes);
BENCHMARK(BM_ListFloor)->Apply(sizes);
BENCHMARK(BM_Copy)->Apply(sizes);
BENCHMARK(BM_Delete)->Apply(sizes);
BENCHMARK(BM_Memory)->Apply(sizes)->Iterations(1);

BENCHMARK_MAIN();
