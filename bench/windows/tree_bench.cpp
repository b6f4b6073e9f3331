// regCopyTree against RegCopyTreeA and regDeleteTree against RegDeleteTreeA on Wine's
// registry, over a tree of 10000 keys (100 groups of 1 + 99 keys) holding 5 values each,
// 50000 in all. Each side times only its own routine: the tree it copies into is removed, and
// the tree it deletes is made, with the platform's functions outside the timing.
//
// With --requests it times nothing: it copies a tree of one group (101 keys: the top, the
// group and its 99, the groups being alike) once with each routine, each copy between two marks that a trace of the
// wineserver's requests (WINEDEBUG=+server) shows, so the requests of each can be counted.
#include <windows.h>

#include <cstdio>
#include <string>

#include "interleaved_timing.h"
#include "registry_lib.h"

namespace {

constexpr const char kBase[] = "Software\\Duz64Izu221Bench\\tree";
// Source and target are siblings, so a copy never lands inside the tree it reads, and deleting
// kBase removes both.
const std::string kSource = std::string(kBase) + "\\source";
const std::string kTarget = std::string(kBase) + "\\target";
constexpr int kGroups = 100;
constexpr int kKeysPerGroup = 99;

// The registry functions return their error code directly, so the result itself is tested rather
// than GetLastError.
void check(LONG result, const char* what) {
    if (result != ERROR_SUCCESS) benchmarkFailed(what);
}

// Opens the key if it exists and otherwise creates it with any missing parents, which is why
// nothing creates kBase or kSource beforehand. The caller must close the handle.
HKEY createKey(const std::string& path) {
    HKEY key = nullptr;
    check(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr),
          "RegCreateKeyExA");
    return key;
}

// Three strings, a number and a multi-string.
void writeValues(HKEY key) {
    static constexpr BYTE text[] = "a value of some length";
    // The literal's own terminator follows the written one, giving the empty string that ends a
    // multi-string; sizeof counts both, 14 bytes in all.
    static constexpr BYTE multi[] = "first\0second\0";
    static constexpr DWORD number = 42;
    for (const char* name : {"one", "two", "three"})
        check(RegSetValueExA(key, name, 0, REG_SZ, text, sizeof text), "RegSetValueExA");
    check(RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
          "RegSetValueExA");
    check(RegSetValueExA(key, "list", 0, REG_MULTI_SZ, multi, sizeof multi), "RegSetValueExA");
}

void buildSource(int groups) {
    for (int g = 0; g < groups; ++g) {
        const std::string group = kSource + "\\group-" + std::to_string(g);
        HKEY key = createKey(group);
        writeValues(key);
        RegCloseKey(key);
        for (int k = 0; k < kKeysPerGroup; ++k) {
            key = createKey(group + "\\key-" + std::to_string(k));
            writeValues(key);
            RegCloseKey(key);
        }
    }
}

// Timed as the baseline of the copy comparison, and also used untimed to make the tree that each
// deletion round removes. The null subkey copies everything below the source key.
void platformCopy() {
    HKEY source = nullptr;
    check(RegOpenKeyExA(HKEY_CURRENT_USER, kSource.c_str(), 0, KEY_READ, &source), "RegOpenKeyExA");
    HKEY target = createKey(kTarget);
    check(RegCopyTreeA(source, nullptr, target), "RegCopyTreeA");
    RegCloseKey(target);
    RegCloseKey(source);
}

// Removes the target key itself along with its contents, so the next copy starts without one. A
// missing target ends the run, so each call needs a copy before it.
void platformDelete() { check(RegDeleteTreeA(HKEY_CURRENT_USER, kTarget.c_str()), "RegDeleteTreeA"); }

// Takes a plain function pointer, so the lambdas passed in cannot capture; they reach the paths
// through the namespace constants.
double timed(void (*job)()) {
    const double start = secondsNow();
    job();
    return secondsNow() - start;
}

// A request the trace shows with the name in it: opening a key that does not exist.
void mark(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, name, 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
}

void copyOnceEach() {
    buildSource(1);
    mark("duz-requests-of-regCopyTree");
    if (regCopyTree("HKEY_CURRENT_USER", kSource.c_str(), "HKEY_CURRENT_USER", kTarget.c_str(), nullptr) !=
        REG_STATUS_OK)
        benchmarkFailed("regCopyTree");
    mark("duz-requests-end");
    platformDelete();
    mark("duz-requests-of-RegCopyTreeA");
    platformCopy();
    mark("duz-requests-end");
    std::printf("{\"name\": \"requests\", \"keys\": %d}\n", 2 + kKeysPerGroup);
}

}  // namespace

int main(int argc, char** argv) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
    if (argc > 1 && std::string(argv[1]) == "--requests") {
        copyOnceEach();
        RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
        return 0;
    }
    buildSource(kGroups);
    const Comparison copy = compareInterleaved(
        1, 9,
        [] {
            const double seconds = timed(platformCopy);
            platformDelete();
            return seconds;
        },
        [] {
            const double seconds = timed([] {
                if (regCopyTree("HKEY_CURRENT_USER", kSource.c_str(), "HKEY_CURRENT_USER", kTarget.c_str(),
                                nullptr) != REG_STATUS_OK)
                    benchmarkFailed("regCopyTree");
            });
            platformDelete();
            return seconds;
        });
    printComparison("regCopyTree", "RegCopyTreeA", copy);
    const Comparison deletion = compareInterleaved(
        1, 9,
        [] {
            platformCopy();
            return timed(platformDelete);
        },
        [] {
            platformCopy();
            return timed([] {
                if (regDeleteTree("HKEY_CURRENT_USER", kTarget.c_str(), nullptr) != REG_STATUS_OK)
                    benchmarkFailed("regDeleteTree");
            });
        });
    printComparison("regDeleteTree", "RegDeleteTreeA", deletion);
    RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
    return 0;
}
