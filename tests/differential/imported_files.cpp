// The import mode: registry files brought into the registry as each target brings them, then
// the tree they made shown as the ANSI functions read it (the key's name is ASCII). Under Wine the registry editor
// imports them (regedit /s, one file after the other); on Linux the stand-in loads them, named
// in DUZ64IZU221_REGISTRY before the first registry call.
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <process.h>
#endif

#include "run.h"

namespace {

#ifdef _WIN32
// Wine reaches the Linux file system through drive Z:.
std::string windowsPath(const std::string& path) {
    std::string converted = "Z:" + path;
    for (char& c : converted)
        if (c == '/') c = '\\';
    return converted;
}
#endif

// Removes the key and everything below it through the wide functions, which reach every name,
// also those that the code page cannot write.
bool removeWideTree(HKEY parent, const std::u16string& name) {
    HKEY key = nullptr;
    if (os::RegOpenKeyExW(parent, reinterpret_cast<LPCWSTR>(name.c_str()), 0, KEY_ALL_ACCESS,
                          &key) != ERROR_SUCCESS)
        return false;
    // Always the first subkey: each one removed moves the others up.
    WCHAR child[260];
    DWORD size = 260;
    while (os::RegEnumKeyExW(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        if (!removeWideTree(key, std::u16string(reinterpret_cast<char16_t*>(child), size))) break;
        size = 260;
    }
    os::RegCloseKey(key);
    return os::RegDeleteKeyW(parent, reinterpret_cast<LPCWSTR>(name.c_str())) == ERROR_SUCCESS;
}

}  // namespace

int importFiles(Run& run, const char* key, char** files, int count) {
    run.base = key;
    const std::u16string wideKey(run.base.begin(), run.base.end());
#ifdef _WIN32
    removeWideTree(HKEY_CURRENT_USER, wideKey);
    for (int i = 0; i < count; ++i) {
        const std::string path = windowsPath(files[i]);
        const intptr_t status = _spawnl(_P_WAIT, "C:\\windows\\regedit.exe", "regedit.exe", "/s",
                                        path.c_str(), nullptr);
        run.out.begin(0, "import");
        run.out.number("status", status);
        run.out.end();
    }
#else
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i) list += ':';
        list += files[i];
        run.out.begin(0, "import");
        run.out.number("status", 0);
        run.out.end();
    }
    // Before the first registry call, which loads the files.
    setenv("DUZ64IZU221_REGISTRY", list.c_str(), 1);
#endif
    dumpTree(run);
    run.out.begin(0, "cleanup");
    run.out.number("removed", removeWideTree(HKEY_CURRENT_USER, wideKey));
    run.out.end();
    return 0;
}
