// Registry links inside the trees that the tree routines walk: a link below the key named is a
// key of its own and never leads to its target. Only Wine makes links; the stand-in has none,
// so these run under Wine only and say so on Linux. Each case runs through the byte-form
// routines and through the UTF-16 ones behind the Java class Registry, which walk alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fault_record.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "tree_fixture.h"
#include "tree_forms.h"

using namespace tree_fixture;

namespace {

#define SKIP_WITHOUT_LINKS()                                                                   \
    if (!onWine) GTEST_SKIP() << "on Linux: the stand-in has no registry links"

// Settings, the tree that the links point at: values at two levels.
void buildSettings(const TestKey& key) {
    setValue(TestKey::root(), key.below("Settings"), "theme", REG_SZ, textBytes("dark"));
    setValue(TestKey::root(), key.below("Settings\\Window"), "size",
             REG_BINARY, {0x40, 0x01, 0xF0, 0x00});
}

using TreeLinks = RegistryMachineTest;


TEST_P(TreeLinks, DeletingATreeDeletesItsLinksAndNeverTheirTargets) {
    SKIP_WITHOUT_LINKS();
    buildSettings(key);
    for (const TreeForm& form : treeForms) {
        SCOPED_TRACE(form.label);
        setValue(TestKey::root(), key.below("Doomed\\Sub"), "x", REG_SZ, textBytes("1"));
        makeLink(key.below("Doomed\\Current"), key.below("Settings"));
        makeLink(key.below("Doomed\\Sub\\Deeper"), key.below("Settings\\Window"));
        ASSERT_TRUE(isLink(key.below("Doomed\\Current")));
        const std::vector<Key> settings = readTree(key.below("Settings"));
        duzFaultReset();
        EXPECT_EQ(form.deleteTree(TestKey::rootName, key.below("Doomed").c_str(), machine()),
                  REG_STATUS_OK);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(duzFaultCallCount(DUZ_NtDeleteKey), 2) << "each link deleted by its own handle";
        EXPECT_FALSE(keyExists(TestKey::root(), key.below("Doomed")));
        EXPECT_EQ(describe(readTree(key.below("Settings"))), describe(settings));
    }
}

enum Routine { COPY, REPLACE };

// The three ways a link can tie the two trees of a copy or replace together. The walk sees a
// link below the key named as a key of its own: one in the destination is deleted or kept as
// it is, never followed; one in the source cannot be copied (the copy makes no links), so the
// routine refuses it with 29 before writing or deleting anything.
struct LinkCase {
    const char* label;
    Routine routine;
    const char* link;    // below the case's key
    const char* target;  // below the case's key
    RegStatus expected;
};

const LinkCase linkCases[] = {
    {"replace, the destination holds a link to the source", REPLACE, "Backup\\Current",
     "Settings", REG_STATUS_OK},
    {"copy, the destination holds a link to the source", COPY, "Backup\\Current", "Settings",
     REG_STATUS_OK},
    {"replace, the source links to itself", REPLACE, "Settings\\Self", "Settings",
     REG_STATUS_INDETERMINATE},
    {"copy, the source links to itself", COPY, "Settings\\Self", "Settings",
     REG_STATUS_INDETERMINATE},
    {"replace, the source links to the destination", REPLACE, "Settings\\Window\\ToBackup",
     "Backup", REG_STATUS_INDETERMINATE},
    {"copy, the source links to the destination", COPY, "Settings\\Window\\ToBackup", "Backup",
     REG_STATUS_INDETERMINATE},
    // The copy would write the source's Window through the destination's link.
    {"replace, the destination links where the source has a key", REPLACE, "Backup\\Window",
     "Elsewhere", REG_STATUS_OK},
    {"copy, the destination links where the source has a key", COPY, "Backup\\Window",
     "Elsewhere", REG_STATUS_INDETERMINATE},
};

TEST_P(TreeLinks, ALinkBetweenTheTreesIsNeverFollowed) {
    SKIP_WITHOUT_LINKS();
    int index = 0;
    for (const TreeForm& form : treeForms)
    for (const LinkCase& c : linkCases) {
        SCOPED_TRACE(std::string(form.label) + ", " + c.label);
        const std::string base = key.below("case" + std::to_string(index++));
        const std::string settings = base + "\\Settings";
        const std::string backup = base + "\\Backup";
        setValue(TestKey::root(), settings, "theme", REG_SZ, textBytes("dark"));
        setValue(TestKey::root(), settings + "\\Window", "size",
                 REG_BINARY, {0x40, 0x01, 0xF0, 0x00});
        setValue(TestKey::root(), backup, "old",
                 REG_SZ, textBytes("kept by a copy, gone after a replace"));
        setValue(TestKey::root(), base + "\\Elsewhere", "e",
                 REG_SZ, textBytes("apart from both trees"));
        makeLink(base + "\\" + c.link, base + "\\" + c.target);
        const std::vector<Key> before = readTree(base);
        const std::vector<Key> source = readTree(settings);
        const std::vector<Key> elsewhere = readTree(base + "\\Elsewhere");
        duzFaultReset();
        const auto routine = c.routine == COPY ? form.copy : form.replace;
        EXPECT_EQ(routine(TestKey::rootName, settings.c_str(), TestKey::rootName, backup.c_str(),
                          machine()),
                  c.expected);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(describe(readTree(settings)), describe(source)) << "the source stays whole";
        EXPECT_EQ(describe(readTree(base + "\\Elsewhere")), describe(elsewhere));
        if (c.expected != REG_STATUS_OK) {
            EXPECT_EQ(duzFaultCallCount(form.create), 0);
            EXPECT_EQ(duzFaultCallCount(form.set), 0);
            EXPECT_EQ(duzFaultCallCount(form.deleteKey), 0);
            EXPECT_EQ(duzFaultCallCount(DUZ_NtDeleteKey), 0);
            EXPECT_EQ(describe(readTree(base)), describe(before)) << "nothing written";
        } else if (c.routine == REPLACE) {
            EXPECT_EQ(describe(readTree(backup)), describe(source));
        } else {
            // The copy merges into the destination: its link and its value stay as they were.
            EXPECT_EQ(linkTarget(backup + "\\Current"), fullName(settings));
            EXPECT_EQ(readRawValue(TestKey::root(), backup, "old").result, ERROR_SUCCESS);
            EXPECT_EQ(describe(readRawValue(TestKey::root(), backup, "theme")),
                      describe(readRawValue(TestKey::root(), settings, "theme")));
            EXPECT_EQ(describe(readRawValue(TestKey::root(), backup + "\\Window", "size")),
                      describe(readRawValue(TestKey::root(), settings + "\\Window", "size")));
        }
    }
}

DUZ_INSTANTIATE_MACHINE_CASES(TreeLinks);

}  // namespace
