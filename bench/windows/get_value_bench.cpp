// regGetValue against the hand-written read it replaces: RegOpenKeyExA, RegQueryValueExA and
// RegCloseKey on Wine's registry. Each side reads the same value a batch of times per round;
// the figures are seconds per read.
#include <windows.h>

#include "interleaved_timing.h"
#include "registry_lib.h"

namespace {

constexpr const char kPath[] = "Software\\Duz64Izu221Bench\\read";
constexpr const char kValueName[] = "value";
constexpr const char kText[] = "a value of some length";
constexpr int kReadsPerRound = 2000;

double handWrittenReads() {
    BYTE buffer[REG_VALUE_BUFFER_SIZE];
    const double start = secondsNow();
    for (int i = 0; i < kReadsPerRound; ++i) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            benchmarkFailed("RegOpenKeyExA");
        DWORD type = 0;
        DWORD size = REG_VALUE_CAPACITY;
        RegQueryValueExA(key, kValueName, nullptr, &type, buffer, &size);
        RegCloseKey(key);
    }
    return (secondsNow() - start) / kReadsPerRound;
}

double libraryReads() {
    char buffer[REG_VALUE_BUFFER_SIZE];
    const double start = secondsNow();
    for (int i = 0; i < kReadsPerRound; ++i)
        if (regGetValue("HKEY_CURRENT_USER", kPath, kValueName, buffer, nullptr) != REG_STATUS_OK)
            benchmarkFailed("regGetValue");
    return (secondsNow() - start) / kReadsPerRound;
}

}  // namespace

int main() {
    if (regSetExpandString("HKEY_CURRENT_USER", kPath, kValueName, kText, nullptr) != REG_STATUS_OK)
        benchmarkFailed("regSetExpandString");
    printComparison("regGetValue", "RegOpenKeyExA + RegQueryValueExA + RegCloseKey",
                    compareInterleaved(3, 31, handWrittenReads, libraryReads));
    return 0;
}
