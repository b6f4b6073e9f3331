// The tree routines over a tree that another thread changes while they walk it: each ends with
// a status and holds nothing afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fault_record.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

TEST(TreeConcurrentChange, RoutinesOverAChangingTreeHoldNothingAfterwards) {
    TestKey key;
    for (const char* path : {"src\\a\\a1", "src\\b", "src\\c\\c1"})
        setValue(TestKey::root(), key.below(path), "v", REG_SZ, textBytes(path));
    std::atomic<bool> done{false};
    std::thread changer([&] {
        char keyClass[] = "";
        for (int round = 0; !done; ++round) {
            const std::string path = key.below("src\\n" + std::to_string(round % 7) + "\\deeper");
            HKEY created = nullptr;
            if (os::RegCreateKeyExA(TestKey::root(), path.c_str(), 0, keyClass, 0, KEY_ALL_ACCESS,
                                    nullptr, &created, nullptr) == ERROR_SUCCESS)
                os::RegCloseKey(created);
            os::RegDeleteKeyA(TestKey::root(), path.c_str());
        }
    });
    for (int round = 0; round < 40; ++round) {
        char** names = nullptr;
        int32_t count = 0;
        regListSubKeys(TestKey::rootName, key.below("src").c_str(), &names, &count, nullptr);
        regFreeNameList(names, count);
        regCopyTree(TestKey::rootName, key.below("src").c_str(), TestKey::rootName,
                    key.below("dst").c_str(), nullptr);
        regReplaceTree(TestKey::rootName, key.below("src").c_str(), TestKey::rootName,
                       key.below("copy").c_str(), nullptr);
        regDeleteTree(TestKey::rootName, key.below("dst").c_str(), nullptr);
    }
    done = true;
    changer.join();
    EXPECT_NOTHING_HELD();
    // What the other thread never touched was copied every time.
    EXPECT_EQ(describe(readTree(key.below("copy\\a"))), describe(readTree(key.below("src\\a"))));
}

}  // namespace
