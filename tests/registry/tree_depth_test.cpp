// Trees as deep as the registry holds: the tree routines walk them on a small thread stack, and
// a tree deeper than they walk is refused rather than followed down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_record.h"
#include "registry_lib.h"
#include "small_stack.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

// Levels below the top, each named "d": with the top, a tree of 512 levels, the deepest that
// the Windows registry holds and that the routines walk.
const std::vector<std::string> deepest(511, "d");

struct DeleteCall {
    std::string path;
    RegStatus status = -1;
};

void deleteOnSmallStack(void* context) {
    auto* call = static_cast<DeleteCall*>(context);
    call->status = regDeleteTree(TestKey::rootName, call->path.c_str(), nullptr);
}

TEST(TreeDepth, ATreeOf512LevelsIsDeletedOnASmallStack) {
    TestKey key;
    createLevels(key.path(), deepest);
    setValue(TestKey::root(), key.path(), "top", REG_SZ, textBytes("t"));
    duzFaultReset();
    DeleteCall call{key.path()};
    ASSERT_TRUE(runOnSmallStack(deleteOnSmallStack, &call));
    EXPECT_EQ(call.status, REG_STATUS_OK);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 512);
    EXPECT_NOTHING_HELD();
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
}

TEST(TreeDepth, ATreeDeeperThan512LevelsIsNotDeletedAtAll) {
    TestKey key;
    std::vector<std::string> levels = deepest;
    levels.push_back("d");
    createLevels(key.path(), levels);
    duzFaultReset();
    DeleteCall call{key.path()};
    ASSERT_TRUE(runOnSmallStack(deleteOnSmallStack, &call));
    // The walk stops above the deepest key; every key on the way still holds one, so the
    // registry refuses each (5), the top included.
    EXPECT_EQ(call.status, REG_STATUS_PERMISSION_DENIED);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 512);
    EXPECT_NOTHING_HELD();
    duzFaultReset();
    EXPECT_EQ(subkeyNames(TestKey::root(), key.path()), std::vector<std::string>{"d"});
    removeLevels(key.path(), levels);
}

struct CopyCall {
    std::string source, dest;
    RegStatus status = -1;
};

void copyOnSmallStack(void* context) {
    auto* call = static_cast<CopyCall*>(context);
    call->status = regCopyTree(TestKey::rootName, call->source.c_str(), TestKey::rootName,
                               call->dest.c_str(), nullptr);
}

TEST(TreeDepth, ATreeOf512LevelsIsCopiedOnASmallStack) {
    TestKey key;
    createLevels(key.below("src"), deepest);
    setValue(TestKey::root(), key.below("src"), "top", REG_SZ, textBytes("t"));
    duzFaultReset();
    CopyCall call{key.below("src"), key.below("dst")};
    ASSERT_TRUE(runOnSmallStack(copyOnSmallStack, &call));
    EXPECT_EQ(call.status, REG_STATUS_OK);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 512);
    EXPECT_NOTHING_HELD();
    EXPECT_TRUE(levelsExist(key.below("dst"), deepest));
    EXPECT_EQ(valueNames(key.below("dst")), std::vector<std::string>{"top"});
    removeLevels(key.below("src"), deepest);
    removeLevels(key.below("dst"), deepest);
}

}  // namespace
