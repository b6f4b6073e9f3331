// Emptying the registry for a test of its own: the Linux stand-in goes back to the registry of
// a new process; Windows keeps its real registry as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

namespace {

using RegistryReset = RegistryTest;

#ifdef _WIN32

TEST_F(RegistryReset, WindowsRefusesAndKeepsEveryKeyAndValue) {
    setValue(TestKey::root(), key.below("kept"), "name", REG_SZ, textBytes("text"));
    EXPECT_EQ(os::resetRegistryStandIn(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(readRawValue(TestKey::root(), key.below("kept"), "name"),
              (storedValue(REG_SZ, textBytes("text"))));
}

#else

// A key below each root, and a value on the roots themselves.
struct Planted {
    HKEY root;
    const char* path;
};
const Planted PLANTED[] = {
    {HKEY_CURRENT_USER, "Software\\DuzResetTest"},
    {HKEY_LOCAL_MACHINE, "Software\\DuzResetTest"},
    {HKEY_CLASSES_ROOT, "DuzResetTest"},
    {HKEY_USERS, ".Default\\DuzResetTest"},
    {HKEY_CURRENT_CONFIG, "DuzResetTest"},
};

TEST_F(RegistryReset, LinuxEmptiesEveryRootBackToTheKeysOfANewRegistry) {
    const std::vector<std::string> usersBefore = subkeyNames(HKEY_USERS, "");
    const std::vector<std::string> machineBefore = subkeyNames(HKEY_LOCAL_MACHINE, "");
    for (const Planted& planted : PLANTED) {
        SCOPED_TRACE(planted.path);
        setValue(planted.root, planted.path, "v", REG_DWORD, {1, 0, 0, 0});
        setValue(planted.root, "", "onRoot", REG_DWORD, {2, 0, 0, 0});
    }
    setValue(TestKey::root(), key.below("sub"), "name", REG_SZ, textBytes("text"));
    OpenedKey heldOpen;
    ASSERT_EQ(openKey(TestKey::root(), key.below("sub"), &heldOpen), ERROR_SUCCESS);

    EXPECT_EQ(os::resetRegistryStandIn(), ERROR_SUCCESS);

    for (const Planted& planted : PLANTED) {
        SCOPED_TRACE(planted.path);
        EXPECT_FALSE(keyExists(planted.root, planted.path));
        EXPECT_EQ(readRawValue(planted.root, "", "onRoot").result, ERROR_FILE_NOT_FOUND);
    }
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
    EXPECT_TRUE(subkeyNames(HKEY_CURRENT_USER, "").empty());
    EXPECT_TRUE(subkeyNames(HKEY_CLASSES_ROOT, "").empty());
    // The keys that lead to the predefined ones, and HKEY_USERS\.Default, are there again.
    EXPECT_EQ(subkeyNames(HKEY_USERS, ""), usersBefore);
    EXPECT_EQ(subkeyNames(HKEY_LOCAL_MACHINE, ""), machineBefore);
    EXPECT_TRUE(keyExists(HKEY_USERS, ".Default"));
    // A handle opened before names a deleted key, as after RegDeleteKey.
    DWORD type = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExA(heldOpen.handle, "name", nullptr, &type, nullptr, nullptr),
              ERROR_KEY_DELETED);
    heldOpen.close();

    // The registry works on as before.
    setValue(TestKey::root(), key.below("again"), "name", REG_SZ, textBytes("after"));
    EXPECT_EQ(readRawValue(TestKey::root(), key.below("again"), "name"),
              (storedValue(REG_SZ, textBytes("after"))));
}

#endif

}  // namespace
