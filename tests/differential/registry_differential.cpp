// Runs a seeded random sequence of registry operations, through the os layer and the registry
// library, below HKEY_CURRENT_USER\Software\Duz64Izu221Differential\<seed>, and prints a
// transcript of every result and every byte read back. The same seed gives the same sequence
// on Linux (the stand-in registry) and on Windows (under Wine, its registry), so the two
// transcripts must be equal.
//
//   registry_differential <seed> <operations> [dump interval]
//   registry_differential import <key> <registry file>...
//
// The whole tree is shown after every dump interval operations (250 unless given; 1 finds
// the operation where two runs part) and at the end.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "registry_lib.h"
#include "run.h"

namespace {

struct Operation {
    uint32_t weight;
    void (*perform)(Run&);
};

const Operation OPERATIONS[] = {
    {8, rawCreateKey},      {6, rawOpenKey},         {4, rawCloseKey},      {14, rawSetValue},
    {12, rawQueryValue},    {5, rawEnumKey},         {6, rawEnumValue},     {4, rawDeleteKey},
    {5, rawDeleteValue},    {6, libSetValueBytes},   {5, libSetValueOfKind}, {3, libSetExpandString},
    {5, libGetValue},       {5, libGetValueOfKind},  {4, libCreateKey},     {3, libKeyExists},
    {2, libDeleteKey},      {2, libDeleteEmptyKey},  {2, libDeleteValue},   {3, libListSubKeys},
    {3, libListValueNames}, {1, libDeleteTree},      {2, libCopyTree},      {1, libReplaceTree},
};

const char PARENT_KEY[] = "Software\\Duz64Izu221Differential";

void performOne(Run& run) {
    uint32_t total = 0;
    for (const Operation& op : OPERATIONS) total += op.weight;
    uint32_t pick = run.prng.below(total);
    for (const Operation& op : OPERATIONS) {
        if (pick < op.weight) {
            op.perform(run);
            return;
        }
        pick -= op.weight;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc >= 4 && std::string(argv[1]) == "import") {
        Run run{Prng{0}, Transcript{stdout, {}}, {}, {}};
        const int status = importFiles(run, argv[2], argv + 3, argc - 3);
        std::fflush(stdout);
        return status;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <seed> <operations> [dump interval]\n       %s import "
                             "<key> <registry file>...\n", argv[0], argv[0]);
        return 2;
    }
    const unsigned long long seed = std::strtoull(argv[1], nullptr, 10);
    const unsigned long operations = std::strtoul(argv[2], nullptr, 10);
    const unsigned long dumpInterval = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 250;

    Run run{Prng{seed}, Transcript{stdout, {}}, {}, {}};
    run.names = drawNamePool(run.prng);
    run.base = std::string(PARENT_KEY) + "\\" + std::to_string(seed);
    const char* root = "HKEY_CURRENT_USER";
    // What an earlier, interrupted run of this seed left.
    removeTree(HKEY_CURRENT_USER, run.base);

    run.out.begin(0, "start");
    run.out.number("seed", static_cast<int64_t>(seed));
    run.out.text("key", run.base);
    run.out.number("rc", regCreateKey(root, run.base.c_str(), nullptr));
    run.out.end();

    for (run.index = 1; run.index <= operations; ++run.index) {
        performOne(run);
        if (dumpInterval && run.index % dumpInterval == 0) dumpTree(run);
    }

    run.out.begin(run.index, "end");
    for (HKEY& key : run.slots) {
        if (key) run.out.number("close", os::RegCloseKey(key));
        key = nullptr;
    }
    run.out.end();
    dumpTree(run);
    // The library reaches a key by its whole path, which the registry takes only up to a
    // length, so what it leaves is removed name by name.
    int32_t exists = 1;
    run.out.begin(run.index, "cleanup");
    run.out.number("deleteTree", regDeleteTree(root, run.base.c_str(), nullptr));
    run.out.number("removed", removeTree(HKEY_CURRENT_USER, run.base));
    run.out.number("keyExists", regKeyExists(root, run.base.c_str(), &exists, nullptr));
    run.out.number("exists", exists);
    run.out.end();
    // Gone only when no other seed's run is under way.
    regDeleteEmptyKey(root, PARENT_KEY, nullptr);
    std::fflush(stdout);
    return exists == 0 ? 0 : 1;
}
