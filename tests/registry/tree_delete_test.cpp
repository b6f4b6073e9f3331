// regDeleteTree: whole trees deleted deepest keys first, and what a failing step leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_record.h"
#include "machine_name.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

std::vector<std::string> deletedPaths() {
    std::vector<std::string> paths;
    for (const OsCallRecord& r : duzFaultCallsOf(DUZ_RegDeleteKeyA)) paths.push_back(r.text);
    return paths;
}

// A tree three levels below the top, with values at every level.
void buildDeepTree(const TestKey& key) {
    for (const char* path : {"a\\a1\\a11", "a\\a1\\a12", "a\\a2", "b", "c\\c1\\c11\\c111"}) {
        createKey(key.below(path));
        setString(key.below(path), "leaf", path);
    }
    setString(key.path(), "", "top default");
    setString(key.below("a"), "mid", "a");
}

TEST(TreeDelete, MissingKeyDeletesNothing) {
    TestKey key;
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr),
              REG_STATUS_KEY_NOT_FOUND);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, UnknownRootDeletesNothing) {
    TestKey key;
    createKey(key.path());
    duzFaultReset();
    EXPECT_EQ(regDeleteTree("HKEY_CURRENT_CONFIG", key.path().c_str(), nullptr),
              REG_STATUS_INVALID_KEY);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_TRUE(keyExists(key.path()));
}

TEST(TreeDelete, DeletesADeepTreeDeepestFirst) {
    TestKey key;
    buildDeepTree(key);
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr), REG_STATUS_OK);
    EXPECT_FALSE(keyExists(key.path()));
    const std::vector<std::string> order = deletedPaths();
    ASSERT_EQ(order.size(), 11u);
    EXPECT_EQ(order.back(), key.path());
    // Every key is deleted after every key below it.
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            EXPECT_NE(order[j].rfind(order[i] + "\\", 0), 0u)
                << order[j] << " deleted after " << order[i];
    for (const OsCallRecord& r : duzFaultCallsOf(DUZ_RegDeleteKeyA))
        EXPECT_EQ(r.key, TestKey::root()) << "each deletion names its key from the root";
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, RemoteDeletionConnectsForEveryStepAndClosesEachConnection) {
    TestKey key;
    buildDeepTree(key);
    duzFaultReset();
    const std::string machine = localMachineName();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), machine.c_str()), REG_STATUS_OK);
    EXPECT_FALSE(keyExists(key.path()));
    // One listing and one deletion for each of the 11 keys.
    EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 22);
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, UnreachableMachineDeletesNothing) {
    TestKey key;
    createKey(key.below("child"));
    duzFaultReset();
    duzFaultFail(DUZ_RegConnectRegistryA, 1, ERROR_BAD_NETPATH, 1);
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), "nowhere"),
              REG_STATUS_NODE_UNREACHABLE);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_TRUE(keyExists(key.below("child")));
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, AChildThatCannotBeDeletedStopsItsSiblingsButNotTheParent) {
    struct Case {
        const char* label;
        LONG parentRefusal;  // 0: the registry itself refuses a key that still has subkeys
        RegStatus expected;
    };
    const Case cases[] = {
        {"parent refused by the registry", 0, REG_STATUS_PERMISSION_DENIED},
        {"parent refused for lack of privilege", ERROR_PRIVILEGE_NOT_HELD,
         REG_STATUS_INDETERMINATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestKey key;
        for (const char* child : {"a", "b", "c"}) createKey(key.below(child));
        duzFaultReset();
        duzFaultFail(DUZ_RegDeleteKeyA, 2, ERROR_ACCESS_DENIED, 0);
        if (c.parentRefusal != 0) duzFaultFail(DUZ_RegDeleteKeyA, 3, c.parentRefusal, 0);
        EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr), c.expected);
        EXPECT_EQ(deletedPaths(), (std::vector<std::string>{key.below("a"), key.below("b"),
                                                            key.path()}));
        EXPECT_FALSE(keyExists(key.below("a")));
        EXPECT_TRUE(keyExists(key.below("b")));
        EXPECT_TRUE(keyExists(key.below("c")));
        EXPECT_NOTHING_HELD();
    }
}

TEST(TreeDelete, AChildThatCannotBeListedIsKeptAndItsParentSubmitted) {
    TestKey key;
    createKey(key.below("a\\deeper"));
    createKey(key.below("b"));
    duzFaultReset();
    // Open 1 lists the top, open 2 lists "a".
    duzFaultFail(DUZ_RegOpenKeyExA, 2, ERROR_ACCESS_DENIED, 0);
    duzFaultFail(DUZ_RegDeleteKeyA, 1, ERROR_WRITE_PROTECT, 0);
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr),
              REG_STATUS_WRITE_ERROR);
    EXPECT_EQ(deletedPaths(), std::vector<std::string>{key.path()});
    EXPECT_TRUE(keyExists(key.below("a\\deeper")));
    EXPECT_TRUE(keyExists(key.below("b")));
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, ChildPathsLongerThan1023Characters) {
    TestKey key;
    const std::vector<std::string> levels = longLevels();
    createLevels(key.path(), levels);
    const std::string deepest = joinPath(key.path(), levels);
    ASSERT_GT(deepest.size(), 1023u);
    const bool reachable = keyExists(deepest);
    duzFaultReset();
    const RegStatus status = regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr);
    EXPECT_NOTHING_HELD();
    if (reachable) {
        EXPECT_EQ(status, REG_STATUS_OK);
        EXPECT_FALSE(keyExists(key.path()));
        ASSERT_FALSE(deletedPaths().empty());
        EXPECT_EQ(deletedPaths().front(), deepest);
    } else {
        // Wine's ANSI registry functions, and the Linux stand-in after them, convert the path
        // in a buffer of 260 characters and answer ERROR_MORE_DATA beyond it (Windows takes
        // longer paths), so the levels below that cannot be listed, and their parents, still
        // holding them, are refused.
        EXPECT_EQ(status, REG_STATUS_PERMISSION_DENIED);
        EXPECT_TRUE(keyExists(key.path()));
        removeLevels(key.path(), levels);
    }
}

TEST(TreeDelete, EveryFailedAllocationEndsWithNothingHeld) {
    // Allocations: the top's list (array, two names), a child path, the child's empty list,
    // and so on; each one that fails ends its level with 29, and past the last the tree goes.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        TestKey key;
        createKey(key.below("a\\a1"));
        createKey(key.below("b"));
        duzFaultReset();
        duzFaultFail(DUZ_malloc, nth, 0, 0);
        const RegStatus status = regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr);
        const bool failed = duzFaultCallCount(DUZ_malloc) >= nth;
        duzFaultReset();
        EXPECT_NOTHING_HELD();
        if (!failed) {
            EXPECT_EQ(status, REG_STATUS_OK);
            EXPECT_FALSE(keyExists(key.path()));
            break;
        }
        // The level that ran out ends with 29; above it the parent, still holding a subkey,
        // is refused by the registry.
        EXPECT_TRUE(status == REG_STATUS_INDETERMINATE || status == REG_STATUS_PERMISSION_DENIED)
            << "status " << status;
        EXPECT_TRUE(keyExists(key.path()));
    }
}

}  // namespace
