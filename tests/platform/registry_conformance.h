// Shared pieces of the registry conformance tests, which call the os layer directly and run
// unchanged against the Linux stand-in and under Wine.
#pragma once

#include <string>

#include "class_text.h"

#include "os.h"
#include "registry_test.h"

// What a test presets every output to, to see whether a call wrote it.
constexpr DWORD sentinel = 0xdeadbeef;
// A handle value that no call hands out.
inline HKEY sentinelHandle() { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(sentinel)); }
// What a test fills buffers with, to see which bytes a call wrote.
constexpr unsigned char guardByte = 0xbd;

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
