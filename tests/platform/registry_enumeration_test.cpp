// Enumerating subkeys and values: order, the end, and names that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

namespace {

// Fills one key and checks what RegEnumKeyA and RegEnumValueA give for it, index by index. The
// fixture's setup opens the key, and subkeys() and values() walk up from index 0 until a call does
// not succeed, so a failure midway shows as a list that is too short. Both list through the opened
// member, which lets a test swap in another handle and reuse them. The tests of ends and tight
// buffers call the functions directly, with guard bytes and sentinels in the outputs to show what
// was written and what was left alone.
class RegistryEnumeration : public OpenedKeyTest {
protected:
    std::vector<std::string> subkeys() {
        std::vector<std::string> names;
        char name[1024];
        for (DWORD i = 0; os::RegEnumKeyA(opened.handle, i, name, sizeof name) == ERROR_SUCCESS; ++i)
            names.emplace_back(name);
        return names;
    }
    std::vector<std::string> values() {
        std::vector<std::string> names;
        char name[1024];
        DWORD size = sizeof name;
        // Each call replaces size with the length of the name, so the step restores it. Without
        // that, a listing would stop at "aa" after "a", with room for one byte only.
        for (DWORD i = 0; os::RegEnumValueA(opened.handle, i, name, &size, nullptr, nullptr,
                                            nullptr, nullptr) == ERROR_SUCCESS;
             ++i, size = sizeof name)
            names.emplace_back(name);
        return names;
    }
};

// Wine orders by the names with capitals folded to small letters, so "_" (0x5f) comes
// before "a"; Windows keeps values in the order they were written.
TEST_F(RegistryEnumeration, SubkeysAndValuesComeSortedWithoutRegardToCase) {
    // Written out of order on purpose. Folded, "A_" is "a_" and goes before "aa" (0x5f before
    // 0x61), while "ABd" is "abd" and goes after "abc".
    for (const char* name : {"b", "_", "a", "Z", "[", "aa", "A_", "Ab", "~", "`", "^", "abc", "ABd"}) {
        createKey(opened.handle, name);
        ASSERT_EQ(os::RegSetValueExA(opened.handle, name, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>("\1\2\3\4"), 4),
                  ERROR_SUCCESS);
    }
    ASSERT_EQ(os::RegSetValueExA(opened.handle, "", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>("\1\2\3\4"), 4),
              ERROR_SUCCESS);
    const std::vector<std::string> sorted = {"[", "^", "_", "`", "a", "A_", "aa",
                                             "Ab", "abc", "ABd", "b", "Z", "~"};
    EXPECT_EQ(subkeys(), sorted);
    std::vector<std::string> withDefault = {""};
    withDefault.insert(withDefault.end(), sorted.begin(), sorted.end());
    EXPECT_EQ(values(), withDefault);
}

TEST_F(RegistryEnumeration, ManyEntriesStaySortedAsTheyComeAndGo) {
    std::vector<std::string> expected;
    // Counting down puts every new key in front of those already there, the opposite of the order
    // expected from the listing.
    for (int i = 999; i >= 0; --i) {
        char name[16];
        // Three digits make the order of the text that of the numbers. Odd numbers get a capital,
        // so an order that minded case would put all the odd ones first.
        std::snprintf(name, sizeof name, i % 2 ? "K%03d" : "k%03d", i);
        createKey(opened.handle, name);
        // Every multiple of three goes again at once, 334 of the 1000, so 666 keys remain.
        if (i % 3 == 0) {
            ASSERT_EQ(os::RegDeleteKeyA(opened.handle, name), ERROR_SUCCESS);
        } else {
            // Numbers only fall, so inserting at the front keeps the list sorted.
            expected.insert(expected.begin(), name);
        }
    }
    EXPECT_EQ(subkeys(), expected);
}

// Each index gives the entry at that place in the key as it is at the call, whatever indexes
// came before on the handle and whatever changed in the key in between, through this handle
// or another.
TEST_F(RegistryEnumeration, EveryIndexGivesTheEntryThereNowWhateverCameBefore) {
    OpenedKey other;
    ASSERT_EQ(openKey(TestKey::root(), key.path(), &other), ERROR_SUCCESS);
    const BYTE data[] = {1, 2, 3, 4};
    // Hides the helper of the same name for the rest of this test, and takes the handle so that a
    // change can come through either one.
    const auto setValue = [&](HKEY handle, const char* name) {
        return os::RegSetValueExA(handle, name, 0, REG_DWORD, data, sizeof data);
    };
    for (const char* name : {"b", "d", "f", "h", "j"}) {
        createKey(opened.handle, name);
        ASSERT_EQ(setValue(opened.handle, name), ERROR_SUCCESS);
    }
    // One change to the key, made once, and then the indexes to ask for in this order through the
    // handle that has been used all along.
    struct Step {
        const char* label;
        std::function<LONG()> change;  // null: none
        std::vector<DWORD> indexes;
    };
    // The changes add up from step to step, so their order matters. Subkeys start as b d f h j;
    // with "a" added, index 3 moves from "h" to "f"; with "h" deleted, index 4 is "j" and 5 is the
    // end. Most steps also ask for one index past the last entry.
    const Step steps[] = {
        {"in order", nullptr, {0, 1, 2, 3, 4, 5}},
        {"again, and back and forth", nullptr, {0, 0, 2, 1, 4, 3, 3, 5, 2}},
        {"after one before the place came", [&] { return createRawKey(opened.handle, "a"); }, {3, 4}},
        {"after the entry at the place left",
         [&] { return os::RegDeleteKeyA(opened.handle, "h"); }, {3, 4, 5}},
        {"after one came through another handle",
         [&] { return createRawKey(other.handle, "c"); }, {2, 3, 4, 5, 6}},
        {"after one left through another handle",
         [&] { return os::RegDeleteKeyA(other.handle, "b"); }, {0, 1, 2, 3, 4, 5}},
        {"after a value came", [&] { return setValue(opened.handle, "c"); }, {1, 2, 3, 4, 5, 6}},
        {"after a value was rewritten", [&] { return setValue(other.handle, "d"); }, {2, 3}},
        {"after a value left through another handle",
         [&] { return os::RegDeleteValueA(other.handle, "b"); }, {0, 1, 2, 3, 4, 5}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // An empty std::function tests false, and calling it would throw.
        if (step.change) {
            ASSERT_EQ(step.change(), ERROR_SUCCESS);
        }
        // What the key holds now, listed through a handle of its own.
        std::vector<std::string> keysNow, valuesNow;
        {
            OpenedKey fresh;
            ASSERT_EQ(openKey(TestKey::root(), key.path(), &fresh), ERROR_SUCCESS);
            // The helpers list through opened, so the fresh handle takes its place for a moment.
            // It has no earlier listing behind it and serves as the reference.
            std::swap(fresh.handle, opened.handle);
            keysNow = subkeys();
            valuesNow = values();
            // Swapped back before fresh leaves its scope, so that the indexes below go through the
            // handle with the history.
            std::swap(fresh.handle, opened.handle);
        }
        for (DWORD index : step.indexes) {
            SCOPED_TRACE("index " + std::to_string(index));
            char name[1024];
            const LONG keyResult = os::RegEnumKeyA(opened.handle, index, name, sizeof name);
            if (index < keysNow.size()) {
                EXPECT_EQ(keyResult, ERROR_SUCCESS);
                EXPECT_EQ(name, keysNow[index]);
            } else {
                EXPECT_EQ(keyResult, ERROR_NO_MORE_ITEMS);
            }
            DWORD size = sizeof name;
            const LONG valueResult = os::RegEnumValueA(opened.handle, index, name, &size, nullptr,
                                                       nullptr, nullptr, nullptr);
            // Subkeys and values change separately, so their ends can differ: after value "c" came
            // there are five subkeys and six values, and index 5 is the end for one and "j" for
            // the other.
            if (index < valuesNow.size()) {
                EXPECT_EQ(valueResult, ERROR_SUCCESS);
                EXPECT_EQ(name, valuesNow[index]);
            } else {
                EXPECT_EQ(valueResult, ERROR_NO_MORE_ITEMS);
            }
        }
    }
}

TEST_F(RegistryEnumeration, TheEndGivesNoMoreItemsAndWritesNothing) {
    // One subkey and no value, so the end is index 1 for subkeys and index 0 for values.
    createKey(opened.handle, "only");
    char name[8];
    std::memset(name, GUARD_BYTE, sizeof name);
    EXPECT_EQ(os::RegEnumKeyA(opened.handle, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
    DWORD size = sizeof name;
    EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(size, sizeof name);
    // Both calls were given this buffer, so one check covers them.
    for (char c : name) EXPECT_EQ(static_cast<unsigned char>(c), GUARD_BYTE);
}

// The size of RegEnumKeyA counts the terminator; a name that does not fit leaves the
// buffer as it was.
TEST_F(RegistryEnumeration, ASubkeyNameFitsOnlyWithItsTerminator) {
    createKey(opened.handle, "abcde");
    for (DWORD size : {0u, 1u, 5u, 6u}) {
        SCOPED_TRACE(size);
        char name[8];
        std::memset(name, GUARD_BYTE, sizeof name);
        const LONG result = os::RegEnumKeyA(opened.handle, 0, name, size);
        if (size < 6) {
            EXPECT_EQ(result, ERROR_MORE_DATA);
            EXPECT_EQ(static_cast<unsigned char>(name[0]), GUARD_BYTE);
        } else {
            EXPECT_EQ(result, ERROR_SUCCESS);
            EXPECT_STREQ(name, "abcde");
            // The name and its terminator fill bytes 0 to 5; byte 6 is the first that must stay
            // untouched.
            EXPECT_EQ(static_cast<unsigned char>(name[6]), GUARD_BYTE);
        }
    }
}

// A value name that does not fit is cut to the buffer with a terminator while the size
// stays as given, in Wine as in Windows; the type and the data are still delivered.
TEST_F(RegistryEnumeration, AValueNameThatDoesNotFitIsCutAndItsSizeKept) {
    // Seven bytes: the six letters and the terminator, which the string comparison of the data
    // below relies on.
    ASSERT_EQ(os::RegSetValueExA(opened.handle, "abcde", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>("foobar"), 7),
              ERROR_SUCCESS);
    struct Case {
        DWORD size;
        LONG result;
        const char* written;  // null: nothing written
    };
    // A size of n leaves n - 1 characters and a terminator: 4 gives "abc" and 5 gives "abcd". Size
    // 0 has no room even for the terminator, and 6 is the first that holds the whole name.
    const Case cases[] = {{0, ERROR_MORE_DATA, nullptr},  {1, ERROR_MORE_DATA, ""},
                          {4, ERROR_MORE_DATA, "abc"},    {5, ERROR_MORE_DATA, "abcd"},
                          {6, ERROR_SUCCESS, "abcde"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char name[8];
        BYTE data[16];
        std::memset(name, GUARD_BYTE, sizeof name);
        std::memset(data, GUARD_BYTE, sizeof data);
        DWORD size = c.size, type = OUTPUT_SENTINEL, dataSize = sizeof data;
        EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &size, nullptr, &type, data, &dataSize),
                  c.result);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(dataSize, 7u);
        if (c.written) {
            EXPECT_STREQ(name, c.written);
            // The byte after the terminator shows that the cut name did not run on: for "abc" that
            // is name[4].
            EXPECT_EQ(static_cast<unsigned char>(name[std::strlen(c.written) + 1]), GUARD_BYTE);
        } else {
            EXPECT_EQ(static_cast<unsigned char>(name[0]), GUARD_BYTE);
        }
        // On success the size becomes the length without the terminator, 5 for a buffer of 6.
        EXPECT_EQ(size, c.result == ERROR_SUCCESS ? 5u : c.size);
        EXPECT_STREQ(reinterpret_cast<char*>(data), "foobar");
        EXPECT_EQ(data[7], GUARD_BYTE);
    }
}

TEST_F(RegistryEnumeration, ValueDataThatDoesNotFitGivesMoreDataAndItsSize) {
    ASSERT_EQ(os::RegSetValueExA(opened.handle, "v", 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>("12345678"), 8),
              ERROR_SUCCESS);
    char name[8];
    BYTE data[8];
    std::memset(name, GUARD_BYTE, sizeof name);
    std::memset(data, GUARD_BYTE, sizeof data);
    // One byte less than the eight stored, while the name has ample room, so only the data can be
    // the cause.
    DWORD size = sizeof name, type = OUTPUT_SENTINEL, dataSize = 7;
    EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &size, nullptr, &type, data, &dataSize),
              ERROR_MORE_DATA);
    // Unlike a name that is too long, data that is too long holds back the name as well; only the
    // type and the size needed are delivered.
    EXPECT_EQ(size, sizeof name);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(dataSize, 8u);
    EXPECT_EQ(static_cast<unsigned char>(name[0]), GUARD_BYTE);
    EXPECT_EQ(data[0], GUARD_BYTE);

    // With no data buffer the data size is output only, so what it held before does not matter.
    // The name still fits because the failed call left size at 8.
    dataSize = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &size, nullptr, nullptr, nullptr, &dataSize),
              ERROR_SUCCESS);
    EXPECT_EQ(dataSize, 8u);
    EXPECT_EQ(size, 1u);
    EXPECT_STREQ(name, "v");
    EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryEnumeration, AValueNameOf1024CharactersDoesNotFitA1024ByteBuffer) {
    // With its terminator the name needs 1025 bytes, one more than the buffer has.
    const std::string longName(1024, 'L');
    ASSERT_EQ(os::RegSetValueExA(opened.handle, longName.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>("\1\2\3\4"), 4),
              ERROR_SUCCESS);
    std::vector<char> name(1024);
    DWORD size = 1024;
    EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name.data(), &size, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 1024u);
}

}  // namespace
