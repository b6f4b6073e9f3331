// regCopyTree and regReplaceTree into a root without subkeys: the root's own full name is known
// without one, so the overlap check decides and the copy goes ahead. The stand-in's
// HKEY_CLASSES_ROOT starts empty; under Wine it holds keys, and the same calls must still work.
// In both forms of the routines; and the UTF-16 replacement never deletes a root itself.
#include <gtest/gtest.h>

#include <string>

#include "fault_record.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "tree_fixture.h"
#include "tree_forms.h"

namespace {

bool hasSubKeys(HKEY root) {
    char name[1024];
    return os::RegEnumKeyA(root, 0, name, sizeof name) == ERROR_SUCCESS;
}

using TreeIntoRoot = RegistryMachineTest;

TEST_P(TreeIntoRoot, ARootWithoutSubKeysReceivesCopiesAndReplaces) {
    if (!tree_fixture::onWine) {
        ASSERT_FALSE(hasSubKeys(HKEY_CLASSES_ROOT)) << "the stand-in's classes root starts empty";
    }
    setValue(TestKey::root(), key.below("src"), "s", REG_SZ, textBytes("source"));
    setValue(TestKey::root(), key.below("src\\child"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    const std::string leaf =
        "Duz64Izu221Tests-roots-" + key.path().substr(key.path().rfind('-') + 1);
    for (const tree_fixture::TreeForm& form : tree_fixture::treeForms)
    for (const auto routine : {form.copy, form.replace}) {
        SCOPED_TRACE(std::string(form.label) + (routine == form.copy ? ", copy" : ", replace"));
        // The destination's nearest existing key is the root, then the key made the first time.
        for (const std::string& dest : {leaf, leaf + "\\deeper"}) {
            SCOPED_TRACE("destination " + dest);
            duzFaultReset();
            EXPECT_EQ(routine(TestKey::rootName, key.below("src").c_str(), "HKEY_CLASSES_ROOT",
                              dest.c_str(), machine()),
                      REG_STATUS_OK);
            EXPECT_NOTHING_HELD();
            EXPECT_EQ(describe(readRawValue(HKEY_CLASSES_ROOT, dest, "s")),
                      describe(readRawValue(TestKey::root(), key.below("src"), "s")));
            EXPECT_EQ(describe(readRawValue(HKEY_CLASSES_ROOT, dest + "\\child", "bytes")),
                      describe(readRawValue(TestKey::root(), key.below("src\\child"), "bytes")));
        }
        deleteKeyTree(HKEY_CLASSES_ROOT, leaf);
    }
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, leaf));
}

// A destination that names a root itself is refused, as the UTF-16 deletion refuses one, also
// when the source lies in another root, where neither the spelling nor the full names see an
// overlap. (The byte form replaces as regDeleteTree deletes, which takes a root's subkeys.)
TEST_P(TreeIntoRoot, TheUtf16ReplacementLeavesAWholeRootAlone) {
    setValue(TestKey::root(), key.below("src"), "s", REG_SZ, textBytes("source"));
    const std::string kept =
        "Duz64Izu221Tests-kept-" + key.path().substr(key.path().rfind('-') + 1);
    createKey(HKEY_CLASSES_ROOT, kept);
    const tree_fixture::TreeForm& utf16 = tree_fixture::treeForms[1];
    for (const char* root : {"", "\\\\"}) {
        SCOPED_TRACE(std::string("destination \"") + root + "\"");
        duzFaultReset();
        EXPECT_EQ(utf16.replace(TestKey::rootName, key.below("src").c_str(), "HKEY_CLASSES_ROOT",
                                root, machine()),
                  REG_STATUS_INDETERMINATE);
        EXPECT_NOTHING_HELD();
        EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, kept));
    }
    deleteKeyTree(HKEY_CLASSES_ROOT, kept);
}

DUZ_INSTANTIATE_MACHINE_CASES(TreeIntoRoot);

}  // namespace
