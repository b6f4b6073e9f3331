// The Registry class's key methods through the fake JVM: their main paths, the root names in
// their long and short forms, and names beyond any ANSI code page, in each code page the test
// program runs in.
#include <algorithm>

#include "machine_name.h"
#include "registry_class_test.h"

namespace {

class RegistryClassKeysTest : public RegistryClassTest {};

TEST_F(RegistryClassKeysTest, KeysAreCreatedListedAndDeleted) {
    createKey(below(u"a\\b"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_TRUE(keyExists(below(u"a\\b")));
    EXPECT_FALSE(keyExists(below(u"a\\c")));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_EQ(subKeys(keyPath()), std::vector<std::u16string>{u"a"});
    EXPECT_TRUE(subKeys(below(u"a\\b")).empty());
    EXPECT_NOTHING_THROWN(*last);

    // A key with a subkey stays, and says so.
    EXPECT_FALSE(deleteEmptyKey(below(u"a")));
    EXPECT_NOTHING_THROWN(*last);
    deleteKey(below(u"a"));
    EXPECT_EQ(failure().status, REG_STATUS_PERMISSION_DENIED);
    EXPECT_TRUE(keyExists(below(u"a")));

    deleteKey(below(u"a\\b"));
    EXPECT_NOTHING_THROWN(*last);
    setValue(below(u"a"), u"v", {1}, REG_BINARY);
    EXPECT_FALSE(deleteEmptyKey(below(u"a")));
    deleteValue(below(u"a"), u"v");
    EXPECT_TRUE(deleteEmptyKey(below(u"a")));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_FALSE(keyExists(below(u"a")));
}

TEST_F(RegistryClassKeysTest, RootNamesAreTakenLongAndShortInAnyCase) {
    createKey(keyPath());
    for (const std::u16string name :
         {u"HKEY_CURRENT_USER", u"hkey_current_user", u"HKCU", u"hkcu"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(keyExists(keyPath(), name));
        EXPECT_NOTHING_THROWN(*last);
    }
    // Each root is there, under its empty path.
    for (const std::u16string name :
         {u"HKEY_LOCAL_MACHINE", u"HKLM", u"HKEY_USERS", u"HKU", u"HKEY_CLASSES_ROOT", u"HKCR",
          u"HKEY_CURRENT_CONFIG", u"HKCC"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(keyExists(u"", name));
        EXPECT_NOTHING_THROWN(*last);
    }
    for (const std::u16string& name : std::vector<std::u16string>{u"HKEY_NOWHERE", u"HKCU ", u"HKEY_PERFORMANCE_DATA", u"", u"HKEY_CURRENT_USER\\",
          u"HK\u00C7U", std::u16string(40, u'H')}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_FALSE(keyExists(keyPath(), name));
        const RegistryFailure thrown = failure();
        EXPECT_EQ(thrown.status, REG_STATUS_INVALID_KEY);
        EXPECT_TRUE(thrown.statusName.text == u"InvalidKey");
        // The root as it was given, since it names none.
        EXPECT_TRUE(thrown.root == (JavaText{false, name}));
    }
}

TEST_F(RegistryClassKeysTest, NamesBeyondTheCodePageReadBackAsWritten) {
    // Cyrillic, CJK, a character outside the Basic Multilingual Plane and a lone surrogate.
    const std::u16string names[] = {u"\u041A\u043B\u044E\u0447", u"\u9375\u540D",
                                    u"clef \U0001D11E", std::u16string{u'x', char16_t{0xDC00}}};
    for (const std::u16string& name : names) createKey(below(name));
    EXPECT_NOTHING_THROWN(*last);
    std::vector<std::u16string> listed = subKeys(keyPath());
    EXPECT_EQ(listed.size(), std::size(names));
    for (const std::u16string& name : names) {
        SCOPED_TRACE(testing::Message() << "name of " << name.size() << " units");
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), name) != listed.end());
        EXPECT_TRUE(keyExists(below(name)));
        deleteKey(below(name));
        EXPECT_NOTHING_THROWN(*last);
        EXPECT_FALSE(keyExists(below(name)));
    }
}

// Through a connection to this machine's own registry, which both targets reach.
TEST_F(RegistryClassKeysTest, TheLocalMachineIsReachedByItsName) {
    machine = utf16(localMachineName());
    createKey(below(u"remote"));
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_TRUE(keyExists(below(u"remote")));
    machine = u"no-such-host.invalid";
    EXPECT_FALSE(keyExists(below(u"remote")));
    const RegistryFailure thrown = failure();
    EXPECT_EQ(thrown.status, REG_STATUS_NODE_UNREACHABLE);
    EXPECT_TRUE(thrown.machine == (JavaText{false, u"no-such-host.invalid"}));
}

}  // namespace
