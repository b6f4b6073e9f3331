// The registry file parser on any bytes: it either fails with a line and a problem and no
// changes, or its changes, applied to a tree of their own and saved, give a file that parses,
// and applied again to a fresh tree saves to the same file.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "linux/registry/reg_file.h"
#include "reg_file_support.h"

using namespace duz::stand_in;

namespace {

std::vector<BYTE> saveOf(const std::vector<RegFileChange>& changes) {
    PrivateRegistry registry;
    applyRegFile(changes, registry.roots);
    return regFileOf(registry.roots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that ASan sees a read past it.
    std::vector<BYTE> bytes(data, data + size);
    std::vector<RegFileChange> changes;
    RegFileProblem problem;
    if (!parseRegFile(bytes.data(), bytes.size(), &changes, &problem)) {
        check(changes.empty(), "a failed parse leaves no changes");
        check(problem.line >= 1 && !problem.what.empty(), "a failed parse names a line and a problem");
        return 0;
    }
    const std::vector<BYTE> saved = saveOf(changes);
    check(saved.size() >= 2 && saved[0] == 0xFF && saved[1] == 0xFE, "a save is UTF-16LE with its mark");
    std::vector<RegFileChange> again;
    check(parseRegFile(saved.data(), saved.size(), &again, &problem), "a saved file parses");
    check(saveOf(again) == saved, "a saved file loads back to the same file");
    return 0;
}
