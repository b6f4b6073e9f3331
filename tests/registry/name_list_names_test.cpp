// The names a listing hands out: their blocks, the longest names that fit, the default value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fault_record.h"
#include "registry_lib.h"
#include "sentinels.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

TEST(NameListNames, SubKeyNamesTakeZeroFilledBlocksOf1025Bytes) {
    TestKey key;
    // The longest subkey name the registry accepts, a short one, and one with bytes above 127.
    const std::string names[] = {std::string(255, 'k'), "s", "\xc4h\xe9"};
    // Each created below the test's key by a handle: Wine's ANSI functions, and the stand-in
    // after them, refuse a path of more than 260 characters in one call.
    for (const std::string& name : names) createLevels(key.path(), {name});
    const std::vector<std::string> expected = subkeyNames(TestKey::root(), key.path());
    ASSERT_EQ(expected.size(), 3u);
    duzFaultReset();
    char** list = nullptr;
    int32_t count = 0;
    ASSERT_EQ(regListSubKeys(TestKey::rootName, key.path().c_str(), &list, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    for (int32_t i = 0; i < count; ++i) {
        const std::string& name = expected[static_cast<size_t>(i)];
        SCOPED_TRACE("subkey of " + std::to_string(name.size()) + " bytes");
        EXPECT_EQ(std::string(list[i]), name);
        // Reading all 1025 bytes also lets AddressSanitizer check the block's size.
        for (size_t at = name.size(); at < 1025; ++at)
            ASSERT_EQ(list[i][at], '\0') << "at byte " << at;
    }
    regFreeNameList(list, count);
    EXPECT_NOTHING_HELD();
    removeLevels(key.path(), {names[0]});
}

TEST(NameListNames, ValueNamesTakeTheirLengthPlusOne) {
    TestKey key;
    setValue(TestKey::root(), key.path(), "", REG_SZ, textBytes("default"));
    setValue(TestKey::root(), key.path(), "one", REG_SZ, textBytes("1"));
    setValue(TestKey::root(), key.path(), std::string(1023, 'v'),
             REG_SZ, textBytes("longest that fits"));
    setValue(TestKey::root(), key.path(), "\xe9t\xe9", REG_SZ, textBytes("bytes above 127"));
    const std::vector<std::string> expected = valueNames(key.path());
    ASSERT_EQ(expected.size(), 4u);
    duzFaultReset();
    char** list = nullptr;
    int32_t count = 0;
    ASSERT_EQ(regListValueNames(TestKey::rootName, key.path().c_str(), &list, &count, nullptr),
              0);
    ASSERT_EQ(count, 4);
    bool sawDefault = false;
    for (int32_t i = 0; i < count; ++i) {
        const std::string& name = expected[static_cast<size_t>(i)];
        SCOPED_TRACE("value name of " + std::to_string(name.size()) + " bytes");
        // The whole block, terminator included; AddressSanitizer checks it is no shorter.
        EXPECT_EQ(std::string(list[i], name.size() + 1), name + '\0');
        sawDefault = sawDefault || name.empty();
    }
    EXPECT_TRUE(sawDefault) << "the default value is listed as the empty name";
    regFreeNameList(list, count);
    EXPECT_NOTHING_HELD();
}

TEST(NameListNames, AValueNameOf1024CharactersEndsTheListing) {
    for (size_t length : {size_t{1024}, size_t{2000}}) {
        SCOPED_TRACE("value name of " + std::to_string(length) + " characters");
        TestKey key;
        setValue(TestKey::root(), key.path(), "short", REG_SZ, textBytes("s"));
        setValue(TestKey::root(), key.path(), std::string(length, 'n'),
                 REG_SZ, textBytes("too long"));
        duzFaultReset();
        char** list = outputSentinel<char**>();
        int32_t count = SIGNED_OUTPUT_SENTINEL;
        EXPECT_EQ(regListValueNames(TestKey::rootName, key.path().c_str(), &list, &count, nullptr),
                  29);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_NOTHING_HELD();
    }
}

TEST(NameListNames, EveryEnumerationIsOfferedA1024ByteBuffer) {
    TestKey key;
    createKey(TestKey::root(), key.below("child"));
    setValue(TestKey::root(), key.path(), "a", REG_SZ, textBytes("1"));
    setValue(TestKey::root(), key.path(), "b", REG_SZ, textBytes("2"));
    duzFaultReset();
    char** list = nullptr;
    int32_t count = 0;
    ASSERT_EQ(regListSubKeys(TestKey::rootName, key.path().c_str(), &list, &count, nullptr), 0);
    regFreeNameList(list, count);
    ASSERT_EQ(regListValueNames(TestKey::rootName, key.path().c_str(), &list, &count, nullptr),
              0);
    regFreeNameList(list, count);
    for (DuzOsCall call : {DUZ_RegEnumKeyA, DUZ_RegEnumValueA}) {
        const std::vector<OsCallRecord> calls = duzFaultCallsOf(call);
        ASSERT_FALSE(calls.empty());
        for (const OsCallRecord& r : calls) EXPECT_EQ(r.count, 1024u) << "index " << r.number;
    }
    const std::vector<OsCallRecord> opens = duzFaultCallsOf(DUZ_RegOpenKeyExA);
    ASSERT_EQ(opens.size(), 2u);
    for (const OsCallRecord& r : opens) EXPECT_EQ(r.number, static_cast<DWORD>(KEY_READ));
}

}  // namespace
