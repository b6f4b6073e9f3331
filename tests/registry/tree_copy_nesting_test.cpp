// regCopyTree between keys that lie inside one another: a destination below the source is
// refused before anything happens, a copy onto itself changes nothing (in both forms of the
// routine), and a source below the destination is copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_record.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"
#include "tree_forms.h"

using namespace tree_fixture;

namespace {

// Each test builds a small tree under its own TestKey, runs regCopyTree on two keys that are
// nested, equal or merely similar in name, and compares the tree read afterwards with an expected
// one. Rows of Pair hold the roots and paths where one test tries several spellings. The fault
// record is reset just before each copy, so the calls and handles checked belong to that copy and
// not to the setup.
struct Pair {
    const char* label;
    std::string sourceRoot, sourcePath, destRoot, destPath;
};

// Changes ASCII capitals only, so "A\B" becomes "a\b" and other bytes stay as they are. The text
// is taken by value, which leaves the caller's string unchanged.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

TEST(TreeCopyNesting, DestinationBelowTheSourceIsRefusedBeforeAnyCall) {
    TestKey key;
    setValue(TestKey::root(), key.below("A\\B"), "v", REG_SZ, textBytes("1"));
    const std::vector<Key> before = readTree(key.path());
    const std::string hkcu = TestKey::rootName;
    // Names below HKEY_CLASSES_ROOT that no test creates: a refused copy touches nothing.
    const std::string classes = "Duz64Izu221Tests-nesting";
    const Pair pairs[] = {
        {"child", hkcu, key.below("A"), hkcu, key.below("A\\B")},
        {"grandchild that does not exist", hkcu, key.below("A"), hkcu, key.below("A\\X\\Y\\Z")},
        {"other letter case", hkcu, lower(key.below("A")), "hkey_current_user",
         key.below("a\\b")},
        {"doubled backslashes", hkcu, key.below("A"), hkcu, key.path() + "\\\\A\\\\\\B"},
        {"trailing backslashes", hkcu, key.below("A\\\\"), hkcu, key.below("A\\B\\")},
        {"classes view below the machine's classes", "HKEY_LOCAL_MACHINE",
         "Software\\Classes\\" + classes, "HKEY_CLASSES_ROOT", classes + "\\B"},
        {"machine's classes below the classes view", "HKEY_CLASSES_ROOT", classes,
         "hkey_local_machine", "SOFTWARE\\classes\\" + classes + "\\B"},
        {"anything below the classes root", "HKEY_CLASSES_ROOT", "", "HKEY_LOCAL_MACHINE",
         "Software\\Classes\\" + classes},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.label);
        duzFaultReset();
        EXPECT_EQ(regCopyTree(p.sourceRoot.c_str(), p.sourcePath.c_str(), p.destRoot.c_str(),
                              p.destPath.c_str(), nullptr),
                  REG_STATUS_INDETERMINATE);
        EXPECT_TRUE(duzFaultCalls().empty()) << duzFaultCalls().size() << " os calls";
        EXPECT_NOTHING_HELD();
    }
    EXPECT_TRUE(readTree(key.path()) == before);
}

TEST(TreeCopyNesting, CopyOntoItselfChangesNothing) {
    TestKey key;
    setValue(TestKey::root(), key.below("A"), "text", REG_SZ, textBytes("t"));
    setValue(TestKey::root(), key.below("A"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), key.below("A\\B\\C"), "", REG_SZ, textBytes("default"));
    const std::vector<Key> before = readTree(key.path());
    const Pair pairs[] = {
        {"same path", TestKey::rootName, key.below("A"), TestKey::rootName, key.below("A")},
        {"other letter case and a trailing backslash", TestKey::rootName, key.below("A"),
         "Hkey_Current_User", lower(key.below("a\\"))},
    };
    for (const TreeForm& form : treeForms)
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(form.label) + ", " + p.label);
        duzFaultReset();
        EXPECT_EQ(form.copy(p.sourceRoot.c_str(), p.sourcePath.c_str(), p.destRoot.c_str(),
                            p.destPath.c_str(), nullptr),
                  REG_STATUS_OK);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(describe(readTree(key.path())), describe(before));
    }
}

TEST(TreeCopyNesting, SourceBelowTheDestinationIsCopied) {
    TestKey key;
    setValue(TestKey::root(), key.below("A"), "own", REG_SZ, textBytes("kept"));
    setValue(TestKey::root(), key.below("A\\B"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), key.below("A\\B\\C"), "deep", REG_SZ, textBytes("d"));
    // A child named like its parent: the copy writes into the source while it walks it.
    setValue(TestKey::root(), key.below("A\\B\\B"), "same name", REG_SZ, textBytes("s"));
    duzFaultReset();
    EXPECT_EQ(regCopyTree(TestKey::rootName, key.below("A\\B").c_str(), TestKey::rootName,
                          key.below("A").c_str(), nullptr),
              REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    const std::vector<Key> tree = readTree(key.below("A"));
    EXPECT_EQ(describe(tree), "[]\n"
                              "  \"bytes\" type 3, 3 bytes: 01 00 02\n"
                              "  \"own\" type 1, 5 bytes: 6b 65 70 74 00\n"
                              "[B]\n"
                              "  \"bytes\" type 3, 3 bytes: 01 00 02\n"
                              "  \"same name\" type 1, 2 bytes: 73 00\n"
                              "[B\\B]\n"
                              "  \"same name\" type 1, 2 bytes: 73 00\n"
                              "[B\\C]\n"
                              "  \"deep\" type 1, 2 bytes: 64 00\n"
                              "[C]\n"
                              "  \"deep\" type 1, 2 bytes: 64 00\n");
}

TEST(TreeCopyNesting, SiblingWhoseNameStartsLikeTheSourceIsNotInside) {
    TestKey key;
    setValue(TestKey::root(), key.below("A\\B"), "v", REG_SZ, textBytes("1"));
    duzFaultReset();
    EXPECT_EQ(regCopyTree(TestKey::rootName, key.below("A").c_str(), TestKey::rootName,
                          key.below("AB").c_str(), nullptr),
              REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(describe(readTree(key.below("AB"))), describe(readTree(key.below("A"))));
}

}  // namespace
