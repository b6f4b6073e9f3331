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

// The two trees share no value or subkey name, so anything left of the old destination shows up in
// a comparison. The zero in the middle of the binary value would expose a copy that stops at the
// first zero byte.
void buildSourceAndDestination(const TestKey& key) {
    setString(key.below("src"), "s", "source");
    setValue(key.below("src\\child"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setString(key.below("dst"), "d", "destination");
    setString(key.below("dst\\old\\older"), "", "old default");
}

TEST(TreeReplace, ReplacesTheDestinationByACopyOfTheSource) {
    TestKey key;
    buildSourceAndDestination(key);
    // Reset after the setup, so that the calls counted and checked from here on are those of the
    // replacement and not of the fixture.
    duzFaultReset();
    EXPECT_EQ(replace(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    // Both trees are read with paths relative to their own top key, so an exact copy gives the
    // same text although it lies under another key.
    EXPECT_EQ(describe(readTree(key.below("dst"))), describe(readTree(key.below("src"))));
    EXPECT_FALSE(keyExists(key.below("dst\\old")));
}

TEST(TreeReplace, MissingDestinationIsCopied) {
    TestKey key;
    buildSourceAndDestination(key);
    duzFaultReset();
    // Neither "new" nor "deeper" exists yet, so the copy also has to create the level above its
    // destination.
    EXPECT_EQ(replace(key, "src", "new\\deeper"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("new\\deeper"))), describe(readTree(key.below("src"))));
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
    struct Case {
        const char* label;
        const char* sourceRoot;
        // 0 injects no fault; that case relies on the root name alone being refused.
        LONG openRefusal;
        RegStatus expected;
    };
    const Case cases[] = {
        {"unknown source root", "HKEY_CURRENT_CONFIG", 0, REG_STATUS_INVALID_KEY},
        {"source refused", TestKey::rootName, ERROR_ACCESS_DENIED, REG_STATUS_PERMISSION_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestKey key;
        buildSourceAndDestination(key);
        const std::vector<Key> before = readTree(key.below("dst"));
        duzFaultReset();
        // The first open after the reset is made to fail, and the expected status is that error's,
        // with no deletion attempted.
        if (c.openRefusal != 0) duzFaultFail(DUZ_RegOpenKeyExA, 1, c.openRefusal, 0);
        EXPECT_EQ(regReplaceTree(c.sourceRoot, key.below("src").c_str(), TestKey::rootName,
                                 key.below("dst").c_str(), nullptr),
                  c.expected);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
    }
}

// The setup lies outside the loop and is shared by the cases, so the single comparison at the end
// covers them all.
TEST(TreeReplace, OverlappingTreesAreRefusedBeforeAnyCall) {
    TestKey key;
    setString(key.below("A\\B\\C"), "v", "1");
    const std::vector<Key> before = readTree(key.path());
    struct Case {
        const char* label;
        std::string source, dest;
    };
    // The last two cases name one key in two spellings: "a\b\" differs from "A\B" in case and by a
    // trailing backslash, the other only by doubled separators. Comparing the raw strings would
    // miss both.
    const Case cases[] = {
        {"destination below the source", key.below("A"), key.below("A\\B")},
        {"source below the destination", key.below("A\\B\\C"), key.below("A")},
        {"the same key", key.below("A\\B"), key.below("a\\b\\")},
        {"the same key with doubled backslashes", key.below("A\\B"), key.path() + "\\\\A\\\\B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        duzFaultReset();
        // The destination's root is written in lower case, so the refusal also depends on root
        // names being matched without regard to case.
        EXPECT_EQ(regReplaceTree(TestKey::rootName, c.source.c_str(), "hkey_current_user",
                                 c.dest.c_str(), nullptr),
                  REG_STATUS_INDETERMINATE);
        // Stricter than counting deletions: even opening a key to look at it would fail here, so
        // the overlap has to be found from the names alone.
        EXPECT_TRUE(duzFaultCalls().empty()) << duzFaultCalls().size() << " os calls";
    }
    EXPECT_EQ(describe(readTree(key.path())), describe(before));
}

TEST(TreeReplace, DestinationThatCannotBeDeletedGetsNoCopy) {
    TestKey key;
    setString(key.below("src"), "s", "source");
    setString(key.below("dst"), "d", "destination");
    const std::vector<Key> before = readTree(key.below("dst"));
    duzFaultReset();
    // The destination has no subkeys, so the first deletion is that of the destination key itself.
    // With it refused, its value must survive and nothing may be created over it.
    duzFaultFail(DUZ_RegDeleteKeyA, 1, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(replace(key, "src", "dst"), REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("dst"))), describe(before));
}

TEST(TreeReplace, UnknownDestinationRootCopiesNothing) {
    TestKey key;
    setString(key.below("src"), "s", "source");
    duzFaultReset();
    // The source exists and can be read, so the invalid key status can only come from the
    // destination's root.
    EXPECT_EQ(regReplaceTree(TestKey::rootName, key.below("src").c_str(), "HKEY_PERFORMANCE_DATA",
                             key.below("dst").c_str(), nullptr),
              REG_STATUS_INVALID_KEY);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
    EXPECT_NOTHING_HELD();
}

}  // namespace
