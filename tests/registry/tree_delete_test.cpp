// regDeleteTree: whole trees deleted deepest keys first, and what a failing step leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fault_record.h"
#include "machine_name.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

// What each RegDeleteKeyA was given: the top by its path from the root, every key below it by
// its name below its parent's open key.
std::vector<std::string> deletedNames() {
    std::vector<std::string> names;
    for (const OsCallRecord& r : duzFaultCallsOf(DUZ_RegDeleteKeyA)) names.push_back(r.text);
    return names;
}

// A tree three levels below the top, with values at every level.
void buildDeepTree(const TestKey& key) {
    for (const char* path : {"a\\a1\\a11", "a\\a1\\a12", "a\\a2", "b", "c\\c1\\c11\\c111"}) {
        createKey(TestKey::root(), key.below(path));
        setValue(TestKey::root(), key.below(path), "leaf", REG_SZ, textBytes(path));
    }
    setValue(TestKey::root(), key.path(), "", REG_SZ, textBytes("top default"));
    setValue(TestKey::root(), key.below("a"), "mid", REG_SZ, textBytes("a"));
}

TEST(TreeDelete, MissingKeyDeletesNothing) {
    TestKey key;
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr),
              REG_STATUS_KEY_NOT_FOUND);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, DeletesADeepTreeDeepestFirst) {
    TestKey key;
    buildDeepTree(key);
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr), REG_STATUS_OK);
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
    const auto deletions = duzFaultCallsOf(DUZ_RegDeleteKeyA);
    ASSERT_EQ(deletions.size(), 11u);
    EXPECT_EQ(deletions.back().text, key.path());
    EXPECT_EQ(deletions.back().key, TestKey::root()) << "the top is named from the root";
    // Every name in the tree is its own, so each deletion tells its key; every key goes after
    // every key below it.
    const std::map<std::string, std::string> paths = {
        {"a", "a"}, {"a1", "a\\a1"}, {"a11", "a\\a1\\a11"}, {"a12", "a\\a1\\a12"},
        {"a2", "a\\a2"}, {"b", "b"}, {"c", "c"}, {"c1", "c\\c1"}, {"c11", "c\\c1\\c11"},
        {"c111", "c\\c1\\c11\\c111"}};
    std::vector<std::string> order;
    for (size_t i = 0; i + 1 < deletions.size(); ++i) {
        ASSERT_EQ(paths.count(deletions[i].text), 1u) << deletions[i].text;
        EXPECT_NE(deletions[i].key, TestKey::root()) << "a key below the top by its name";
        order.push_back(paths.at(deletions[i].text));
    }
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            EXPECT_NE(order[j].rfind(order[i] + "\\", 0), 0u)
                << order[j] << " deleted after " << order[i];
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, RemoteDeletionConnectsOnceAndClosesTheConnection) {
    TestKey key;
    buildDeepTree(key);
    duzFaultReset();
    const std::string machine = localMachineName();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), machine.c_str()), REG_STATUS_OK);
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
    // The walk holds one key a level, all below the one connection.
    EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 1);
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
        for (const char* child : {"a", "b", "c"}) createKey(TestKey::root(), key.below(child));
        duzFaultReset();
        duzFaultFail(DUZ_RegDeleteKeyA, 2, ERROR_ACCESS_DENIED, 0);
        if (c.parentRefusal != 0) duzFaultFail(DUZ_RegDeleteKeyA, 3, c.parentRefusal, 0);
        EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr), c.expected);
        EXPECT_EQ(deletedNames(), (std::vector<std::string>{"a", "b", key.path()}));
        EXPECT_FALSE(keyExists(TestKey::root(), key.below("a")));
        EXPECT_TRUE(keyExists(TestKey::root(), key.below("b")));
        EXPECT_TRUE(keyExists(TestKey::root(), key.below("c")));
        EXPECT_NOTHING_HELD();
    }
}

TEST(TreeDelete, AChildThatCannotBeListedIsKeptAndItsParentSubmitted) {
    TestKey key;
    createKey(TestKey::root(), key.below("a\\deeper"));
    createKey(TestKey::root(), key.below("b"));
    duzFaultReset();
    // Open 1 is the top's, open 2 that of "a".
    duzFaultFail(DUZ_RegOpenKeyExA, 2, ERROR_ACCESS_DENIED, 0);
    duzFaultFail(DUZ_RegDeleteKeyA, 1, ERROR_WRITE_PROTECT, 0);
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr),
              REG_STATUS_WRITE_ERROR);
    EXPECT_EQ(deletedNames(), std::vector<std::string>{key.path()});
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("a\\deeper")));
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("b")));
    EXPECT_NOTHING_HELD();
}

TEST(TreeDelete, ChildPathsLongerThan1023Characters) {
    // Wine's ANSI functions, and the stand-in after them, refuse paths of more than 260
    // characters; the walk hands them one name at a time, so the depth of the path does not
    // matter.
    TestKey key;
    const std::vector<std::string> levels = longLevels();
    createLevels(key.path(), levels);
    ASSERT_GT(joinPath(key.path(), levels).size(), 1023u);
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
    ASSERT_FALSE(deletedNames().empty());
    EXPECT_EQ(deletedNames().front(), levels.back());
}

TEST(TreeDelete, EveryFailedAllocationEndsWithNothingHeld) {
    // The walk's block of levels is its only allocation; when it cannot be had at the top
    // nothing is deleted (29), and past it the tree goes.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        TestKey key;
        createKey(TestKey::root(), key.below("a\\a1"));
        createKey(TestKey::root(), key.below("b"));
        duzFaultReset();
        duzFaultFail(DUZ_malloc, nth, 0, 0);
        const RegStatus status = regDeleteTree(TestKey::rootName, key.path().c_str(), nullptr);
        const bool failed = duzFaultCallCount(DUZ_malloc) >= nth;
        duzFaultReset();
        EXPECT_NOTHING_HELD();
        if (!failed) {
            EXPECT_EQ(status, REG_STATUS_OK);
            EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
            break;
        }
        // The level that ran out ends with 29; above it the parent, still holding a subkey,
        // is refused by the registry.
        EXPECT_TRUE(status == REG_STATUS_INDETERMINATE || status == REG_STATUS_PERMISSION_DENIED)
            << "status " << status;
        EXPECT_TRUE(keyExists(TestKey::root(), key.path()));
    }
}

}  // namespace
