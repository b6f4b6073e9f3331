#include "test_key.h"

#include <atomic>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define duz_getpid _getpid
#else
#include <unistd.h>
#define duz_getpid getpid
#endif

TestKey::TestKey() {
    static std::atomic<int> counter{0};
    path_ = "Software\\Duz64Izu221Tests\\k-" + std::to_string(duz_getpid()) + "-" +
            std::to_string(++counter);
    deleteKeyTree(root(), path_);
}

TestKey::~TestKey() { deleteKeyTree(root(), path_); }

void deleteKeyTree(HKEY root, const std::string& path) {
    // A registry link is opened as itself and deleted by its handle: through its name the
    // registry would reach its target.
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(root, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | DELETE, &key) !=
        ERROR_SUCCESS)
        return;
    DWORD type = REG_NONE;
    if (os::RegQueryValueExA(key, "SymbolicLinkValue", nullptr, &type, nullptr, nullptr) ==
            ERROR_SUCCESS &&
        type == REG_LINK) {
        os::NtDeleteKey(key);
        os::RegCloseKey(key);
        return;
    }
    std::vector<std::string> children;
    char name[1024];
    for (DWORD i = 0; os::RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        children.emplace_back(name);
    os::RegCloseKey(key);
    for (const std::string& child : children) deleteKeyTree(root, path + "\\" + child);
    os::RegDeleteKeyA(root, path.c_str());
}
