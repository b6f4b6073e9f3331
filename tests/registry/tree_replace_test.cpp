// regReplaceTree: the destination becomes a copy of the source, and nothing is lost when the
// source is missing or the two trees overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_record.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

// Keeps source and destination under the test's own key and root. Tests that need another root, or
// another spelling of it, call regReplaceTree themselves.
RegStatus replace(const TestKey& key, const char* source, const char* dest) {
    return regReplaceTree(TestKey::rootName, key.below(source).c_str(), TestKey::rootName,
                          key.below(dest).c_str(), nullptr);
}

void buildSourceAndDestination(const TestKey& key) {
    setValue(TestKey::root(), key.below("src"), "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), key.below("src\\child"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), key.below("dst"), "d", REG_SZ, textBytes("destination"));
    setValue(TestKey::root(), key.below("dst\\old\\older"), "", REG_SZ, textBytes("old default"));
}

// A destination that is there is replaced whole, its old keys gone; a missing one is made,
// with the keys on its way.
TEST(TreeReplace, TheDestinationBecomesACopyOfTheSource) {
    for (const char* destination : {"dst", "new\\deeper"}) {
        SCOPED_TRACE(destination);
        TestKey key;
        buildSourceAndDestination(key);
        duzFaultReset();
        EXPECT_EQ(replace(key, "src", destination), REG_STATUS_OK);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(describe(readTree(key.below(destination))), describe(readTree(key.below("src"))));
        EXPECT_FALSE(keyExists(TestKey::root(), key.below(std::string(destination) + "\\old")));
    }
}

TEST(TreeReplace, MissingSourceLeavesTheDestinationIntact) {
    TestKey key;
    buildSourceAndDestination(key);
    // Read before the reset, since reading the tree makes os calls of its own.
    const std::vector<Key> before = readTree(key.below("dst"));
    duzFaultReset();
    EXPECT_EQ(replace(key, "missing", "dst"), REG_STATUS_KEY_NOT_FOUND);
    // No deletion and no creation: the missing source has to be noticed before the destination is
    // touched, not repaired afterwards.
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
}

TEST(TreeReplace, SourceThatCannotBeTestedLeavesTheDestinationIntact) {
    TestKey key;
    buildSourceAndDestination(key);
    const std::vector<Key> before = readTree(key.below("dst"));
    duzFaultReset();
    duzFaultFail(DUZ_RegOpenKeyExA, 1, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(regReplaceTree(TestKey::rootName, key.below("src").c_str(), TestKey::rootName,
                             key.below("dst").c_str(), nullptr),
              REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
}

TEST(TreeReplace, OverlappingTreesAreRefusedBeforeAnyCall) {
    TestKey key;
    setValue(TestKey::root(), key.below("A\\B\\C"), "v", REG_SZ, textBytes("1"));
    const std::vector<Key> before = readTree(key.path());
    struct Case {
        const char* label;
        std::string source, dest;
    };
    const Case cases[] = {
        {"destination below the source", key.below("A"), key.below("A\\B")},
        {"source below the destination", key.below("A\\B\\C"), key.below("A")},
        {"the same key", key.below("A\\B"), key.below("a\\b\\")},
        {"the same key with doubled backslashes", key.below("A\\B"), key.path() + "\\\\A\\\\B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        duzFaultReset();
        EXPECT_EQ(regReplaceTree(TestKey::rootName, c.source.c_str(), "hkey_current_user",
                                 c.dest.c_str(), nullptr),
                  REG_STATUS_INDETERMINATE);
        EXPECT_TRUE(duzFaultCalls().empty()) << duzFaultCalls().size() << " os calls";
    }
    EXPECT_EQ(describe(readTree(key.path())), describe(before));
}

TEST(TreeReplace, DestinationThatCannotBeDeletedGetsNoCopy) {
    TestKey key;
    setValue(TestKey::root(), key.below("src"), "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), key.below("dst"), "d", REG_SZ, textBytes("destination"));
    const std::vector<Key> before = readTree(key.below("dst"));
    duzFaultReset();
    duzFaultFail(DUZ_RegDeleteKeyA, 1, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(replace(key, "src", "dst"), REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
}

}  // namespace

namespace {

// What would make the copy fail for sure is found before anything is deleted or written: a
// value name longer than the copy reads, a key that cannot be read, a tree deeper than the walk
// goes. Copy and replace refuse with the copy's status; the destination stays as it was.
TEST(TreeReplace, ASourceThatCannotBeCopiedKeepsTheDestination) {
    struct Case {
        const char* label;
        void (*spoil)(const TestKey& key);
        int refusedOpen[2];  // the open to refuse with ERROR_ACCESS_DENIED (replace, copy)
        RegStatus expected;
    };
    const Case cases[] = {
        {"a value name of 1024 characters",
         [](const TestKey& key) {
             setValue(TestKey::root(), key.below("src\\child"), std::string(1024, 'n'),
                      REG_SZ, textBytes("long"));
         },
         {0, 0}, REG_STATUS_INDETERMINATE},
        {"a tree of 513 levels",
         [](const TestKey& key) {
             createLevels(key.below("src\\child"), std::vector<std::string>(511, "d"));
         },
         {0, 0}, REG_STATUS_INDETERMINATE},
        // Opens 1-2 learn the two full names, open 3 is the check's of the source; then the
        // copy's check opens the destination, and the next open is that of "child".
        {"a key that cannot be read", [](const TestKey&) {}, {4, 5},
         REG_STATUS_PERMISSION_DENIED},
    };
    for (const bool replacing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(replacing ? "replace, " : "copy, ") + c.label);
            TestKey key;
            buildSourceAndDestination(key);
            c.spoil(key);
            const std::vector<Key> before = readTree(key.below("dst"));
            duzFaultReset();
            const int refusedOpen = c.refusedOpen[replacing ? 0 : 1];
            if (refusedOpen != 0)
                duzFaultFail(DUZ_RegOpenKeyExA, refusedOpen, ERROR_ACCESS_DENIED, 0);
            const auto routine = replacing ? regReplaceTree : regCopyTree;
            EXPECT_EQ(routine(TestKey::rootName, key.below("src").c_str(), TestKey::rootName,
                              key.below("dst").c_str(), nullptr),
                      c.expected);
            EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
            EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
            EXPECT_EQ(duzFaultCallCount(DUZ_RegSetValueExA), 0);
            if (refusedOpen != 0) {
                EXPECT_EQ(duzFaultCallsOf(DUZ_RegOpenKeyExA).at(refusedOpen - 1).text, "child");
            }
            duzFaultReset();
            EXPECT_NOTHING_HELD();
            EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
            removeLevels(key.below("src\\child"), std::vector<std::string>(511, "d"));
        }
    }
}

// Where the copy fails after the destination was deleted (here a write the registry refuses,
// as when another program changed the source), the result is the copy's status, and what
// was deleted stays deleted: nothing is rolled back.
TEST(TreeReplace, ACopyThatFailsAfterTheDeletionSaysSo) {
    TestKey key;
    buildSourceAndDestination(key);
    duzFaultReset();
    duzFaultFail(DUZ_RegSetValueExA, 2, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(replace(key, "src", "dst"), REG_STATUS_PERMISSION_DENIED);
    EXPECT_NOTHING_HELD();
    EXPECT_FALSE(keyExists(TestKey::root(), key.below("dst\\old")));
    EXPECT_EQ(valueNames(key.below("dst")), std::vector<std::string>{"s"});
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("dst\\child")));
    EXPECT_TRUE(valueNames(key.below("dst\\child")).empty());
}

}  // namespace
