// Registry links inside the trees that the tree routines walk: a link below the key named is a
// key of its own and never leads to its target. Only Wine makes links; the stand-in has none,
// so these run under Wine only and say so on Linux.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_record.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

#ifdef _WIN32
constexpr bool onWine = true;
#else
constexpr bool onWine = false;
#endif

#define SKIP_WITHOUT_LINKS()                                                                   \
    if (!onWine) GTEST_SKIP() << "on Linux: the stand-in has no registry links"

// Settings, the tree that the links point at: values at two levels.
void buildSettings(const TestKey& key) {
    setString(key.below("Settings"), "theme", "dark");
    setValue(key.below("Settings\\Window"), "size", REG_BINARY, {0x40, 0x01, 0xF0, 0x00});
}

using TreeLinks = RegistryMachineTest;

TEST_P(TreeLinks, DeletingATreeDeletesItsLinksAndNeverTheirTargets) {
    SKIP_WITHOUT_LINKS();
    buildSettings(key);
    setString(key.below("Doomed\\Sub"), "x", "1");
    makeLink(key.below("Doomed\\Current"), key.below("Settings"));
    makeLink(key.below("Doomed\\Sub\\Deeper"), key.below("Settings\\Window"));
    ASSERT_TRUE(isLink(key.below("Doomed\\Current")));
    const std::vector<Key> settings = readTree(key.below("Settings"));
    duzFaultReset();
    EXPECT_EQ(regDeleteTree(TestKey::rootName, key.below("Doomed").c_str(), machine()),
              REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(duzFaultCallCount(DUZ_NtDeleteKey), 2) << "each link deleted by its own handle";
    EXPECT_FALSE(keyExists(key.below("Doomed")));
    EXPECT_EQ(describe(readTree(key.below("Settings"))), describe(settings));
}

DUZ_INSTANTIATE_MACHINE_CASES(TreeLinks);

}  // namespace
