// Many threads at once: readers always see a whole value, and keys come and go safely.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

using namespace std::string_view_literals;

namespace {

using RegistryConcurrency = RegistryTest;

// The first test gives odd thread numbers to writers and even ones to readers, so eight threads
// make four of each.
constexpr int threadCount = 8;
// Dearer loops run a fraction of this: 50 passes of making and deleting keys, 20 listings through
// the shared handle.
constexpr int rounds = 200;

// Version n of the value: n + 1 blocks of 512 bytes, every byte n, so a reader can tell a
// whole value from a mixture of two.
std::vector<BYTE> version(int n) {
    // The size repeats every 16 versions and the byte every 256, so the low four bits of the byte
    // still give the size: version 300 is 13 blocks (6656 bytes) of byte 44, and 44 % 16 + 1 is 13
    // again.
    return std::vector<BYTE>(static_cast<size_t>(n % 16 + 1) * 512, static_cast<BYTE>(n));
}

// Works out from the first byte how long the value must be, then wants that byte everywhere. Both
// new bytes at an old size and a mixture of bytes fail.
bool isWhole(const std::vector<BYTE>& bytes) {
    // An empty value has to be refused before bytes[0] is read.
    if (bytes.empty() || bytes.size() % 512) return false;
    const BYTE n = bytes[0];
    if (bytes.size() != static_cast<size_t>(n % 16 + 1) * 512) return false;
    for (BYTE b : bytes)
        if (b != n) return false;
    return true;
}

TEST_F(RegistryConcurrency, ReadersNeverSeeAHalfWrittenValue) {
    // The value must exist before any thread starts, or a reader that ran ahead of the writers
    // would count a failure.
    setValue(TestKey::root(), key.path(), "shared", REG_BINARY, version(0));
    std::atomic<int> torn{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The loop goes on changing t, so each thread takes a copy; the counters and the key are
        // shared by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            OpenedKey opened;
            if (openKey(TestKey::root(), key.path(), &opened) != ERROR_SUCCESS) {
                ++failed;
                return;
            }
            // Room for the largest version, 16 blocks, so no read can fail for want of space.
            std::vector<BYTE> buffer(16 * 512);
            for (int i = 0; i < rounds; ++i) {
                if (t % 2) {
                    // Writers use separate ranges of versions: thread 1 starts at 200, which is
                    // nine blocks, and thread 3 at 600.
                    const std::vector<BYTE> bytes = version(t * rounds + i);
                    if (os::RegSetValueExA(opened.handle, "shared", 0, REG_BINARY, bytes.data(),
                                           static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS)
                        ++failed;
                    continue;
                }
                // The query replaces size with the length it read, so it is set to the full buffer
                // again for each round.
                DWORD size = static_cast<DWORD>(buffer.size()), type = 0;
                if (os::RegQueryValueExA(opened.handle, "shared", nullptr, &type, buffer.data(),
                                         &size) != ERROR_SUCCESS) {
                    ++failed;
                    continue;
                }
                // Only the first size bytes come from this read; what follows may be left from a
                // longer one.
                if (!isWhole(std::vector<BYTE>(buffer.begin(), buffer.begin() + size))) ++torn;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_TRUE(isWhole(readRawValue(TestKey::root(), key.path(), "shared").bytes));
}

// Each thread makes, fills, lists and deletes keys of its own beside the others, and reads a
// key that all share.
TEST_F(RegistryConcurrency, KeysComeAndGoWhileOthersAreRead) {
    setValue(TestKey::root(), key.below("common"), "v", REG_SZ, textBytes("same"));
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < rounds / 4; ++i) {
                // No two passes share a key, so each delete must find what its own thread wrote.
                const std::string own = key.below("t" + std::to_string(t) + "\\k" + std::to_string(i));
                if (writeRawValue(TestKey::root(), own, "v", REG_DWORD, bytesOf("\1\2\3\4"sv)) !=
                    ERROR_SUCCESS)
                    ++failed;
                if (readRawValue(TestKey::root(), key.below("common"), "v").bytes != textBytes("same"))
                    ++failed;
                OpenedKey parent;
                if (openKey(TestKey::root(), key.path(), &parent, KEY_READ) == ERROR_SUCCESS) {
                    char name[64];
                    // The number of entries is not checked, because keys of other threads may
                    // appear during the listing.
                    for (DWORD n = 0; os::RegEnumKeyA(parent.handle, n, name, sizeof name) ==
                                      ERROR_SUCCESS;
                         ++n) {
                    }
                } else {
                    ++failed;
                }
                if (os::RegDeleteKeyA(TestKey::root(), own.c_str()) != ERROR_SUCCESS) ++failed;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 0);
}

// Threads listing through one handle that they share, while another adds and removes a
// value behind all the others: each listing gives every entry at its place.
TEST_F(RegistryConcurrency, ThreadsListingThroughOneHandleEachSeeEveryEntry) {
    std::vector<std::string> names;
    // Names of equal length, v100 to v149, sort in the order of their numbers, so names[i] is what
    // index i must give for subkeys and values alike.
    for (int i = 0; i < 50; ++i) names.push_back("v" + std::to_string(100 + i));
    for (const std::string& name : names) {
        setValue(TestKey::root(), key.path(), name, REG_DWORD, bytesOf("\1\2\3\4"sv));
        setValue(TestKey::root(), key.below(name), "v", REG_DWORD, bytesOf("\1\2\3\4"sv));
    }
    OpenedKey shared;
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &shared), ERROR_SUCCESS);
    std::atomic<int> wrong{0}, failed{0};
    std::atomic<bool> listing{true};
    std::thread writer([&] {
        while (listing.load()) {
            // '~' (0x7e) sorts after 'v' (0x76), so the coming and going entry never moves indexes
            // 0 to 49.
            if (writeRawValue(TestKey::root(), key.path(), "~last", REG_DWORD,
                              bytesOf("\1\2\3\4"sv)) != ERROR_SUCCESS ||
                os::RegDeleteValueA(shared.handle, "~last") != ERROR_SUCCESS)
                ++failed;
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < rounds / 10; ++round) {
                char name[64];
                for (DWORD i = 0; i < names.size(); ++i) {
                    if (os::RegEnumKeyA(shared.handle, i, name, sizeof name) != ERROR_SUCCESS ||
                        names[i] != name)
                        ++wrong;
                    DWORD size = sizeof name;
                    if (os::RegEnumValueA(shared.handle, i, name, &size, nullptr, nullptr, nullptr,
                                          nullptr) != ERROR_SUCCESS ||
                        names[i] != name)
                        ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The writer stops only on this flag, so it must be cleared before the join of the writer, and
    // after the listing threads are done so that they run against changes throughout.
    listing.store(false);
    writer.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(failed.load(), 0);
}

}  // namespace
