// A private registry key for one test: a path of its own below HKEY_CURRENT_USER\Software,
// removed with everything below it when the test ends. Cleanup goes through the os layer
// directly, so it does not rely on the routines under test.
#pragma once

#include <string>

#include "os.h"

class TestKey {
public:
    TestKey();
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // The path below the root, without a leading backslash, for instance
    // "Software\Duz64Izu221Tests\k-1234-7".
    const std::string& path() const { return path_; }
    // The path of something below the test's key: path() + "\" + relative.
    std::string below(const std::string& relative) const { return path_ + "\\" + relative; }

    static constexpr const char* rootName = "HKEY_CURRENT_USER";
    static HKEY root() { return HKEY_CURRENT_USER; }

private:
    std::string path_;
};

// Removes a key and everything below it, registry links as links (never their targets);
// harmless when the key does not exist.
void deleteKeyTree(HKEY root, const std::string& path);
