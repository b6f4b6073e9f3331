// A process that uses the stand-in registry as an application would, for the tests of seeding
// and saving through the environment:
//   reg_file_child return|exit ROOT PATH NAME
// prints the value (its type, then its bytes in hex) to standard output, with its first
// registry call, so after the files that DUZ64IZU221_REGISTRY names are loaded; then writes
// "written" under HKEY_CURRENT_USER\Software\DuzRegFileChild, and ends by returning from main
// or by calling exit from another thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "target.h"

namespace {

HKEY rootNamed(const char* name) {
    if (!std::strcmp(name, "HKLM")) return HKEY_LOCAL_MACHINE;
    if (!std::strcmp(name, "HKU")) return HKEY_USERS;
    return HKEY_CURRENT_USER;
}

void printValue(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (target::RegOpenKeyExA(root, path, 0, KEY_READ, &key)) {
        std::printf("no key\n");
        return;
    }
    DWORD type = 0, size = 0;
    if (target::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size)) {
        std::printf("no value\n");
    } else {
        std::vector<BYTE> data(size + 1);
        target::RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
        std::printf("%u", type);
        for (DWORD i = 0; i < size; ++i) std::printf(" %02x", data[i]);
        std::printf("\n");
    }
    target::RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    printValue(rootNamed(argv[2]), argv[3], argv[4]);
    std::fflush(stdout);
    HKEY key = nullptr;
    if (target::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\DuzRegFileChild", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr))
        return 3;
    const char written[] = "by the child";
    target::RegSetValueExA(key, "written", 0, REG_SZ, reinterpret_cast<const BYTE*>(written),
                           sizeof written);
    target::RegCloseKey(key);
    if (!std::strcmp(argv[1], "exit")) {
        std::thread([] { std::exit(0); }).join();
    }
    return 0;
}
