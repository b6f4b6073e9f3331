// Creating, testing and deleting keys, on the real registry of each target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"

namespace {

using KeyManagement = RegistryMachineTest;
// Runs each TEST_P below once per machine case, where machine() is null for the local registry or
// names the machine to connect to. The tests prepare and read back keys with the raw helpers
// rather than with the routines under test, so a wrong routine cannot hide its own mistake. Where
// the arguments or the order of OS calls matter, the call record is cleared just before the
// routine runs. The TEST_F cases at the end choose their own machine, to reach the failures that
// come before any key is opened.
DUZ_INSTANTIATE_MACHINE_CASES(KeyManagement);

TEST_P(KeyManagement, DeleteEmptyKeyDeletesOnlyAKeyWithoutSubkeysAndValues) {
    const std::string withValue = key.below("with-value");
    const std::string withSubKey = key.below("with-subkey");
    const std::string empty = key.below("empty");
    setValue(TestKey::root(), withValue, "v", REG_SZ, textBytes("x"));
    createKey(TestKey::root(), withSubKey + "\\child");
    createKey(TestKey::root(), empty);
    struct Case {
        const char* name;
        std::string path;
        RegStatus status;
        bool remains;
    };
    const Case cases[] = {
        {"a key with one value", withValue, REG_STATUS_INDETERMINATE, true},
        {"a key with one subkey", withSubKey, REG_STATUS_INDETERMINATE, true},
        {"an empty key", empty, REG_STATUS_OK, false},
        {"a missing key", key.below("missing"), REG_STATUS_KEY_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regDeleteEmptyKey(TestKey::rootName, c.path.c_str(), machine()), c.status);
        EXPECT_EQ(keyExists(TestKey::root(), c.path), c.remains);
    }
    EXPECT_TRUE(keyExists(TestKey::root(), withSubKey + "\\child"));
}

TEST_P(KeyManagement, DeleteEmptyKeyOpensWithFullAccessAndEnumeratesTheFirstEntries) {
    const std::string empty = key.below("empty");
    createKey(TestKey::root(), empty);
    duzFaultReset();
    ASSERT_EQ(regDeleteEmptyKey(TestKey::rootName, empty.c_str(), machine()), REG_STATUS_OK);
    const auto opens = duzFaultCallsOf(DUZ_RegOpenKeyExA);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].number, static_cast<DWORD>(KEY_ALL_ACCESS));
    EXPECT_EQ(opens[0].text, empty);
    const auto subKeys = duzFaultCallsOf(DUZ_RegEnumKeyA);
    ASSERT_EQ(subKeys.size(), 1u);
    EXPECT_EQ(subKeys[0].number, 0u);
    EXPECT_EQ(subKeys[0].count, 1024u);
    const auto values = duzFaultCallsOf(DUZ_RegEnumValueA);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].number, 0u);
    EXPECT_EQ(values[0].count, 1024u);
    // The key is closed before it is deleted.
    const auto calls = duzFaultCalls();
    const auto deletion = std::find_if(calls.begin(), calls.end(), [](const OsCallRecord& r) {
        return r.call == DUZ_RegDeleteKeyA;
    });
    ASSERT_NE(deletion, calls.end());
    ASSERT_NE(deletion, calls.begin());
    EXPECT_EQ((deletion - 1)->call, DUZ_RegCloseKey);
    EXPECT_EQ((deletion - 1)->key, subKeys[0].key);
    EXPECT_EQ(deletion->text, empty);
}

TEST_P(KeyManagement, DeleteKeyDeletesALeafAndRefusesAKeyWithSubkeys) {
    const std::string leaf = key.below("leaf");
    const std::string parent = key.below("parent");
    setValue(TestKey::root(), leaf, "v", REG_SZ, textBytes("x"));
    createKey(TestKey::root(), parent + "\\child");
    duzFaultReset();
    EXPECT_EQ(regDeleteKey(TestKey::rootName, leaf.c_str(), machine()), REG_STATUS_OK);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegOpenKeyExA), 0) << "the deletion opens no key";
    EXPECT_FALSE(keyExists(TestKey::root(), leaf));
    EXPECT_EQ(regDeleteKey(TestKey::rootName, leaf.c_str(), machine()), REG_STATUS_KEY_NOT_FOUND);
    // Both Windows and Wine refuse a key with subkeys with ERROR_ACCESS_DENIED.
    EXPECT_EQ(regDeleteKey(TestKey::rootName, parent.c_str(), machine()),
              REG_STATUS_PERMISSION_DENIED);
    EXPECT_TRUE(keyExists(TestKey::root(), parent + "\\child"));
}

TEST_P(KeyManagement, CreateKeyCreatesEveryMissingKeyAndOpensAnExistingOne) {
    const std::string path = key.below("a\\b\\c");
    ASSERT_EQ(regCreateKey(TestKey::rootName, path.c_str(), machine()), REG_STATUS_OK);
    EXPECT_TRUE(keyExists(TestKey::root(), path));
    setValue(TestKey::root(), path, "v", REG_SZ, textBytes("kept"));
    ASSERT_EQ(regCreateKey(TestKey::rootName, path.c_str(), machine()), REG_STATUS_OK);
    EXPECT_EQ(readRawValue(TestKey::root(), path, "v").bytes, textBytes("kept"));
}

TEST_P(KeyManagement, KeyExistsTellsAnExistingKeyFromAMissingOne) {
    createKey(TestKey::root(), key.below("present"));
    struct Case {
        const char* name;
        std::string path;
        int32_t exists;
    };
    const Case cases[] = {
        {"an existing key", key.below("present"), 1},
        {"a missing key", key.below("missing"), 0},
        {"a key below a missing one", key.below("missing\\deeper\\still"), 0},
    };
    duzFaultReset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t exists = SIGNED_OUTPUT_SENTINEL;
        EXPECT_EQ(regKeyExists(TestKey::rootName, c.path.c_str(), &exists, machine()),
                  REG_STATUS_OK);
        EXPECT_EQ(exists, c.exists);
    }
    for (const OsCallRecord& open : duzFaultCallsOf(DUZ_RegOpenKeyExA))
        EXPECT_EQ(open.number, static_cast<DWORD>(KEY_READ));
}

}  // namespace
