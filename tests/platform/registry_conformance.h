// Shared pieces of the registry conformance tests, which call the os layer directly and run
// unchanged against the Linux stand-in and under Wine.
#pragma once

#include <string>

#include "class_text.h"

#include "os.h"
#include "registry_test.h"
#include "sentinels.h"


// A handle that closes itself at the end of the scope.
struct OpenedKey {
    HKEY handle = nullptr;
    OpenedKey() = default;
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    ~OpenedKey() { close(); }
    void close() {
        if (handle) os::RegCloseKey(handle);
        handle = nullptr;
    }
};

// Opens or creates a key with every access right; the result of the call.
LONG openKey(HKEY root, const std::string& path, OpenedKey* opened, REGSAM access = KEY_ALL_ACCESS);
LONG createKey(HKEY root, const std::string& path, OpenedKey* opened, const char* keyClass = nullptr,
               DWORD* disposition = nullptr);
// The code a failed call that reports by result left behind.
DWORD lastErrorCode();
void setLastErrorCode(DWORD code);

// A test with its own key created and held open, with every access right, for its length.
class OpenedKeyTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ASSERT_EQ(createKey(TestKey::root(), key.path(), &opened), ERROR_SUCCESS);
    }
    void TearDown() override {
        opened.close();
        RegistryTest::TearDown();
    }
    OpenedKey opened;
};
