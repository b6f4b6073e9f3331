// regCopyTree and regReplaceTree where source and destination are spelt apart but overlap:
// another name of the same key is refused with 29, and nothing is created or deleted; in both
// forms of the routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "code_page.h"
#include "fault_record.h"
#include "machine_name.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "tree_fixture.h"
#include "tree_forms.h"

using namespace tree_fixture;

namespace {

// The user behind HKEY_CURRENT_USER in Wine and in the stand-in.
const std::string userSid = "S-1-5-21-0-0-0-1000";

enum Routine { COPY, REPLACE };

struct AliasCase {
    const char* label;
    Routine routine;
    std::string sourceRoot, sourcePath, destRoot, destPath;
    // Set where the stand-in has no such second name, with the reason: the row runs under
    // Wine only.
    const char* onlyUnderWine = nullptr;
    // A key outside the test's own that must not come into being.
    std::string mustNotExistRoot = {};
    std::string mustNotExistPath = {};
};

RegStatus run(const TreeForm& form, const AliasCase& c, const char* machine) {
    const auto routine = c.routine == COPY ? form.copy : form.replace;
    return routine(c.sourceRoot.c_str(), c.sourcePath.c_str(), c.destRoot.c_str(),
                   c.destPath.c_str(), machine);
}

HKEY rootNamed(const std::string& rootName) {
    return rootName == "HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

using TreeAlias = RegistryMachineTest;

TEST_P(TreeAlias, AnotherNameOfAnOverlappingKeyIsRefusedAndNothingChanges) {
    const std::string hkcu = "HKEY_CURRENT_USER";
    const std::string hku = "HKEY_USERS";
    const std::string hklm = "HKEY_LOCAL_MACHINE";
    const std::string x = key.below("X");
    const std::string userX = userSid + "\\" + x;
    setValue(TestKey::root(), x, "top", REG_SZ, textBytes("t"));
    setValue(TestKey::root(), x + "\\src", "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), x + "\\src\\child", "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), x + "\\sibling", "", REG_SZ, textBytes("sibling default"));
    // A name with small letters beyond ASCII and the same name in capitals, in letters that
    // the code page has: Latin-1 in 1252 and 65001, Greek in the double-byte code pages,
    // Cyrillic in 1251; in ASCII where the code page has no letters of case beyond it (874,
    // 1255, 1256).
    std::string lowerE, upperE;
    for (const auto& [small, capital] : {std::pair{u"Brk\u00e9", u"BRK\u00c9"},
                                          std::pair{u"Brk\u03c3\u03c9", u"BRK\u03a3\u03a9"},
                                          std::pair{u"Brk\u0436\u044f", u"BRK\u0416\u042f"},
                                          std::pair{u"Brke", u"BRKE"}}) {
        const std::string a = toAnsi(small), b = toAnsi(capital);
        if (lowerE.empty() && fromAnsi(a) == small && fromAnsi(b) == capital) {
            lowerE = key.below(a);
            upperE = key.below(b);
        }
    }
    ASSERT_FALSE(lowerE.empty()) << "code page " << ansiCodePage();
    setValue(TestKey::root(), lowerE + "\\inner", "v", REG_SZ, textBytes("1"));
    const char* noLinks = "the stand-in has no registry links";
    // Wine links HKLM\Software\Wow6432Node\Classes to this key.
    const std::string wowClasses = "Software\\Classes\\Wow6432Node";
    const std::string wowLink = "Software\\Wow6432Node\\Classes";
    const std::string leaf =
        "Duz64Izu221Tests-alias-" + key.path().substr(key.path().rfind('-') + 1);

    const AliasCase cases[] = {
        // The two measured cases: the source and its siblings were deleted, and the copy
        // nested itself a hundred levels deep.
        {"replace onto the source's parent through HKEY_USERS", REPLACE, hku, userX + "\\src",
         hkcu, x},
        {"copy into a new subkey through HKEY_USERS", COPY, hku, userX, hkcu, x + "\\B"},
        {"copy into an existing subkey", COPY, hkcu, x, hku, userX + "\\src"},
        {"copy into a subkey two levels below, neither existing", COPY, hkcu, x, hku,
         userX + "\\new\\deeper"},
        {"copy the whole user into its own key", COPY, hku, userSid, hkcu, x + "\\B"},
        {"copy the current user's root into a key of its own", COPY, hkcu, "", hku, userX + "\\B"},
        {"copy all users into the current user", COPY, hku, "", hkcu, x + "\\B"},
        {"copy all users onto the current user's root", COPY, hku, "", hkcu, ""},
        {"replace the current user's root by itself through HKEY_USERS", REPLACE, hku, userSid,
         hkcu, ""},
        {"replace a key by itself", REPLACE, hku, userX + "\\src", hkcu, x + "\\src"},
        {"replace onto an existing subkey", REPLACE, hku, userX, hkcu, x + "\\src"},
        {"replace onto a subkey that does not exist", REPLACE, hkcu, x, hku,
         userX + "\\new\\deeper"},
        {"replace onto the source's parent with other letter case", REPLACE, hku,
         userSid + "\\" + key.below("x\\SRC"), "hkey_current_user", key.below("x")},
        {"copy into a subkey through letters beyond ASCII in another case", COPY, hkcu, lowerE,
         hkcu, upperE + "\\B"},
        {"replace a key by itself through letters beyond ASCII in another case", REPLACE, hkcu,
         lowerE, hkcu, upperE},
        {"copy into a subkey through a registry link", COPY, hklm, wowClasses, hklm,
         wowLink + "\\" + leaf, noLinks, hklm, wowClasses + "\\" + leaf},
        {"replace a key by itself through a registry link", REPLACE, hklm, wowLink, hklm,
         wowClasses, noLinks},
    };
    const std::vector<Key> before = readTree(key.path());
    for (const TreeForm& form : treeForms)
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(std::string(form.label) + ", " + c.label);
        if (c.onlyUnderWine != nullptr && !onWine) {
            std::printf("[  SKIPPED ] on Linux: %s: %s\n", c.label, c.onlyUnderWine);
            continue;
        }
        std::vector<std::string> linkedBefore;
        if (c.sourceRoot == hklm) linkedBefore = subkeyNames(HKEY_LOCAL_MACHINE, wowClasses);
        duzFaultReset();
        EXPECT_EQ(run(form, c, machine()), REG_STATUS_INDETERMINATE);
        EXPECT_EQ(duzFaultCallCount(form.create), 0);
        EXPECT_EQ(duzFaultCallCount(form.set), 0);
        EXPECT_EQ(duzFaultCallCount(form.deleteKey), 0);
        EXPECT_NOTHING_HELD();
        if (!c.mustNotExistPath.empty()) {
            EXPECT_FALSE(keyExists(rootNamed(c.mustNotExistRoot), c.mustNotExistPath));
        }
        if (c.sourceRoot == hklm) {
            EXPECT_EQ(subkeyNames(HKEY_LOCAL_MACHINE, wowClasses), linkedBefore);
        }
    }
    EXPECT_EQ(describe(readTree(key.path())), describe(before));
}

// Spelt through another name but truly apart, the trees are still copied and replaced.
TEST_P(TreeAlias, AnotherNameOfAKeyApartFromTheSourceStillCopies) {
    const std::string x = key.below("X");
    setValue(TestKey::root(), x + "\\src", "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), x + "\\src\\child", "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), x + "\\dst\\old", "o", REG_SZ, textBytes("old"));
    const std::string userX = userSid + "\\" + x;
    EXPECT_EQ(regCopyTree("HKEY_USERS", (userX + "\\src").c_str(), "HKEY_CURRENT_USER",
                          (x + "\\copy").c_str(), machine()),
              REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(x + "\\copy")), describe(readTree(x + "\\src")));
    // The source's name begins like the destination's: apart all the same.
    EXPECT_EQ(regReplaceTree("HKEY_CURRENT_USER", (x + "\\src").c_str(), "HKEY_USERS",
                             (userX + "\\srcdst").c_str(), machine()),
              REG_STATUS_OK);
    EXPECT_EQ(regReplaceTree("HKEY_USERS", (userX + "\\src").c_str(), "HKEY_CURRENT_USER",
                             (x + "\\dst").c_str(), machine()),
              REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(x + "\\dst")), describe(readTree(x + "\\src")));
    EXPECT_EQ(describe(readTree(x + "\\srcdst")), describe(readTree(x + "\\src")));
}

DUZ_INSTANTIATE_MACHINE_CASES(TreeAlias);

// A name that the registry does not tell, or no memory to hold it: 29, nothing held, nothing
// created and nothing deleted.
TEST(TreeAliasFailures, ANameThatCannotBeLearntEndsWith29AndChangesNothing) {
    TestKey key;
    const std::string x = key.below("X");
    setValue(TestKey::root(), x + "\\src", "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), x + "\\dst", "d", REG_SZ, textBytes("destination"));
    const std::vector<Key> before = readTree(key.path());
    struct Failure {
        const char* label;
        DuzOsCall call;
        int nth;
        LONG code;
    };
    const Failure failures[] = {
        {"source's size asked", DUZ_NtQueryKey, 1, static_cast<LONG>(0xC0000008L)},
        {"source's name read", DUZ_NtQueryKey, 2, static_cast<LONG>(0xC000009AL)},
        {"destination's size asked", DUZ_NtQueryKey, 3, static_cast<LONG>(0xC0000022L)},
        {"destination's name read", DUZ_NtQueryKey, 4, static_cast<LONG>(0xC000017CL)},
        {"source's name read, asking for more room", DUZ_NtQueryKey, 2,
         static_cast<LONG>(0x80000005L)},
    };
    for (const Routine routine : {COPY, REPLACE}) {
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(routine == COPY ? "copy, " : "replace, ") + f.label);
            duzFaultReset();
            duzFaultFail(f.call, f.nth, f.code, 0);
            const auto run = routine == COPY ? regCopyTree : regReplaceTree;
            EXPECT_EQ(run("HKEY_CURRENT_USER", (x + "\\src").c_str(), "HKEY_CURRENT_USER",
                          (x + "\\dst").c_str(), nullptr),
                      REG_STATUS_INDETERMINATE);
            EXPECT_GE(duzFaultCallCount(f.call), f.nth);
            EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
            EXPECT_EQ(duzFaultCallCount(DUZ_RegDeleteKeyA), 0);
            duzFaultReset();
            EXPECT_NOTHING_HELD();
            EXPECT_EQ(describe(readTree(key.path())), describe(before));
        }
    }
}

TEST(TreeAliasFailures, ARemoteRegistryThatTellsNoNamesLeavesTheSpellingToDecide) {
    // Windows tells no full name through the handles of another machine's registry; a remote
    // copy still goes ahead where the spelling shows the keys apart, and stops where it does
    // not.
    TestKey key;
    const std::string x = key.below("X");
    setValue(TestKey::root(), x + "\\src", "s", REG_SZ, textBytes("source"));
    const std::string machine = localMachineName();
    const LONG refused = static_cast<LONG>(0xC0000008L);  // STATUS_INVALID_HANDLE
    duzFaultReset();
    duzFaultFail(DUZ_NtQueryKey, 1, refused, 1);
    EXPECT_EQ(regCopyTree("HKEY_CURRENT_USER", (x + "\\src").c_str(), "HKEY_CURRENT_USER",
                          (x + "\\dst").c_str(), machine.c_str()),
              REG_STATUS_OK);
    EXPECT_EQ(regCopyTree("HKEY_CURRENT_USER", (x + "\\src").c_str(), "HKEY_CURRENT_USER",
                          (x + "\\src\\in").c_str(), machine.c_str()),
              REG_STATUS_INDETERMINATE);
    duzFaultReset();
    EXPECT_NOTHING_HELD();
    EXPECT_TRUE(keyExists(TestKey::root(), x + "\\dst"));
    EXPECT_FALSE(keyExists(TestKey::root(), x + "\\src\\in"));
}

}  // namespace
