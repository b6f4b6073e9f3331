// A process that uses the stand-in registry as an application would, for the tests of seeding
// and saving through the environment:
//   reg_file_child return|exit|threads|huge|cd-before|cd-after|fork ROOT PATH NAME
// prints the value (its type, then its bytes in hex) to standard output, with its first
// registry call, so after the files that DUZ64IZU221_REGISTRY names are loaded; then writes
// "written" under HKEY_CURRENT_USER\Software\DuzRegFileChild, and ends by returning from main
// or by calling exit from another thread. With "threads", eight threads make the first call
// at once, and the value is printed when all read the same. "huge" also writes a binary value
// of 96 MiB there, "cd-before" changes into the parent directory before the first call and
// "cd-after" after the last, each then returning from main. "fork" forks after the first call;
// the forked copy waits until the process it was forked from has ended, then writes "forked"
// there, prints "the fork ends" and calls exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "target.h"

namespace {

// Sets a string value under HKEY_CURRENT_USER\Software\DuzRegFileChild; false when that fails.
bool writeChildValue(const char* name, const char* text) {
    HKEY key = nullptr;
    if (target::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\DuzRegFileChild", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr))
        return false;
    const LONG set = target::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                            static_cast<DWORD>(std::strlen(text) + 1));
    target::RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

// Returns in the process that forks; the forked copy waits for that process's end (the pipe's
// other end closes only then, after its exit handlers), makes its own change and exits.
bool forkCopy() {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const pid_t copy = ::fork();
    if (copy < 0) return false;
    if (copy > 0) {
        ::close(ends[0]);
        return true;
    }
    ::close(ends[1]);
    char byte;
    while (::read(ends[0], &byte, 1) > 0) {
    }
    if (!writeChildValue("forked", "by the fork")) std::exit(3);
    std::fputs("the fork ends\n", stdout);
    std::exit(0);
}

HKEY rootNamed(const char* name) {
    if (!std::strcmp(name, "HKLM")) return HKEY_LOCAL_MACHINE;
    if (!std::strcmp(name, "HKU")) return HKEY_USERS;
    return HKEY_CURRENT_USER;
}

std::string valueText(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (target::RegOpenKeyExA(root, path, 0, KEY_READ, &key)) return "no key\n";
    std::string text;
    DWORD type = 0, size = 0;
    if (target::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size)) {
        text = "no value\n";
    } else {
        std::vector<BYTE> data(size + 1);
        target::RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
        text = std::to_string(type);
        for (DWORD i = 0; i < size; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", data[i]);
            text += hex;
        }
        text += "\n";
    }
    target::RegCloseKey(key);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const HKEY root = rootNamed(argv[2]);
    if (!std::strcmp(argv[1], "threads")) {
        std::string texts[8];
        std::vector<std::thread> threads;
        for (std::string& text : texts)
            threads.emplace_back([&text, root, argv] { text = valueText(root, argv[3], argv[4]); });
        for (std::thread& thread : threads) thread.join();
        for (const std::string& text : texts)
            if (text != texts[0]) std::printf("the threads read different values\n");
        std::fputs(texts[0].c_str(), stdout);
    } else {
        if (!std::strcmp(argv[1], "cd-before") && target::chdir("..")) return 4;
        std::fputs(valueText(root, argv[3], argv[4]).c_str(), stdout);
    }
    std::fflush(stdout);
    if (!std::strcmp(argv[1], "fork") && !forkCopy()) return 5;
    HKEY key = nullptr;
    if (target::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\DuzRegFileChild", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr))
        return 3;
    const char written[] = "by the child";
    target::RegSetValueExA(key, "written", 0, REG_SZ, reinterpret_cast<const BYTE*>(written),
                           sizeof written);
    if (!std::strcmp(argv[1], "huge")) {
        std::vector<BYTE> huge(96 << 20, 0x5a);
        target::RegSetValueExA(key, "huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size()));
    }
    target::RegCloseKey(key);
    if (!std::strcmp(argv[1], "cd-after") && target::chdir("..")) return 4;
    if (!std::strcmp(argv[1], "exit")) {
        std::thread([] { std::exit(0); }).join();
    }
    return 0;
}
