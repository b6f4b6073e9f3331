/*
 * Process id plus counter keep the paths of concurrent processes and successive keys apart; the
 * tree is deleted before use as well, in case an earlier run left one.
 */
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
    HKEY key = nullptr;
    if (os::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // Collected before any deletion, because removing a subkey shifts the enumeration's indexes.
    // Children go first, as RegDeleteKeyA refuses a key with subkeys.
    std::vector<std::string> children;
    char name[1024];
    for (DWORD i = 0; os::RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        children.emplace_back(name);
    os::RegCloseKey(key);
    for (const std::string& child : children) deleteKeyTree(root, path + "\\" + child);
    os::RegDeleteKeyA(root, path.c_str());
}
