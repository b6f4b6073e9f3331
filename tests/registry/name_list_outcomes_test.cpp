// The outputs of regListSubKeys and regListValueNames on each way a listing can end, and what
// is held afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fault_record.h"
#include "machine_name.h"
#include "registry_lib.h"
#include "sentinels.h"
#include "test_key.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {


// Drives both listing routines, which share this signature, through one table and checks status,
// outputs and leftovers for each way a listing can end. A listing first enumerates the key to
// count its entries, then allocates the array and enumerates again to fill it. The tests make one
// chosen connection, open, enumeration or allocation fail, counted from the last duzFaultReset, so
// the fault has to be set after that reset. Whatever list comes back goes to regFreeNameList,
// after which nothing may be held.
typedef RegStatus (*ListRoutine)(const char*, const char*, char***, int32_t*, const char*);

// Ties a routine to the OS call it enumerates with and to a function that adds an entry of its
// kind. The enumerate member also tells threeEntries which names to read back, so it has to match
// the routine in its row.
struct Listing {
    const char* label;
    ListRoutine list;
    DuzOsCall enumerate;
    void (*add)(const std::string& path, const std::string& name);
};

void addSubKey(const std::string& path, const std::string& name) {
    createKey(TestKey::root(), path + "\\" + name);
}
void addValue(const std::string& path, const std::string& name) {
    setValue(TestKey::root(), path, name, REG_SZ, textBytes("v"));
}

const Listing LISTINGS[] = {
    {"subkeys", regListSubKeys, DUZ_RegEnumKeyA, addSubKey},
    {"values", regListValueNames, DUZ_RegEnumValueA, addValue},
};

// A key with the entries "a", "b", "c" of the listing's kind, and the names the registry gives
// at each index.
std::vector<std::string> threeEntries(const Listing& listing, const TestKey& key) {
    createKey(TestKey::root(), key.path());
    for (const char* name : {"a", "b", "c"}) listing.add(key.path(), name);
    return listing.enumerate == DUZ_RegEnumKeyA ? subkeyNames(TestKey::root(), key.path())
                                                : valueNames(key.path());
}

TEST(NameListOutcomes, FailedOpenGivesTheEmptyList) {
    struct Case {
        const char* label;
        LONG injected;  // 0: the key is simply missing
        RegStatus expected;
    };
    const Case cases[] = {
        {"missing key", 0, 22},
        {"refused", ERROR_ACCESS_DENIED, 27},
        {"privilege not held", ERROR_PRIVILEGE_NOT_HELD, 27},
    };
    for (const Listing& listing : LISTINGS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(listing.label) + ", " + c.label);
            TestKey key;
            if (c.injected != 0) createKey(TestKey::root(), key.path());
            duzFaultReset();
            if (c.injected != 0) duzFaultFail(DUZ_RegOpenKeyExA, 1, c.injected, 0);
            char** names = outputSentinel<char**>();
            int32_t count = SIGNED_OUTPUT_SENTINEL;
            EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count, nullptr),
                      c.expected);
            EXPECT_EQ(names, nullptr);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(duzFaultCallCount(listing.enumerate), 0);
            duzFaultReset();
            EXPECT_NOTHING_HELD();
        }
    }
}

TEST(NameListOutcomes, EmptyKeyGivesTheEmptyList) {
    for (const Listing& listing : LISTINGS) {
        SCOPED_TRACE(listing.label);
        TestKey key;
        createKey(TestKey::root(), key.path());
        duzFaultReset();
        char** names = outputSentinel<char**>();
        int32_t count = SIGNED_OUTPUT_SENTINEL;
        EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count, nullptr), 0);
        EXPECT_EQ(names, nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(duzFaultCallCount(DUZ_malloc), 0);
        EXPECT_NOTHING_HELD();
    }
}

// Enumeration calls: 1-3 count "a", "b", "c", 4 ends the count with 259, 5-7 fill indices 0-2.
TEST(NameListOutcomes, EachEnumerationOutcome) {
    struct Case {
        const char* label;
        // Counted across both passes. With three entries, calls 1 to 4 belong to the first pass
        // and the second starts at call 5.
        int nth;  // the enumeration call that fails
        LONG code;
        RegStatus expected;
        int32_t count;
        int named;  // entries filled, from index 0
    };
    // Two rows traced: when call 3 reports the end, the count is 2, calls 4 and 5 fill both
    // entries and the listing succeeds. When call 6 reports the end, the count is already 3 and
    // only index 0 is filled, so the status is 29 although the code is the same.
    const Case cases[] = {
        {"first pass refused", 2, ERROR_ACCESS_DENIED, 27, 0, 0},
        {"first pass name too long", 1, ERROR_MORE_DATA, 29, 0, 0},
        {"first pass sharing violation", 4, ERROR_SHARING_VIOLATION, 53, 0, 0},
        {"key gained an entry between the passes", 3, ERROR_NO_MORE_ITEMS, 0, 2, 2},
        {"key lost entries between the passes", 6, ERROR_NO_MORE_ITEMS, 29, 3, 1},
        {"second pass refused at index 0", 5, ERROR_ACCESS_DENIED, 27, 3, 0},
        {"second pass locked at index 2", 7, ERROR_LOCK_VIOLATION, 54, 3, 2},
    };
    for (const Listing& listing : LISTINGS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(listing.label) + ", " + c.label);
            TestKey key;
            const std::vector<std::string> expected = threeEntries(listing, key);
            ASSERT_EQ(expected.size(), 3u);
            duzFaultReset();
            duzFaultFail(listing.enumerate, c.nth, c.code, 0);
            char** names = outputSentinel<char**>();
            int32_t count = SIGNED_OUTPUT_SENTINEL;
            EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count, nullptr),
                      c.expected);
            ASSERT_EQ(count, c.count);
            // A failure in the first pass comes before there is an array; one in the second keeps
            // the array and the full count.
            if (c.count == 0) {
                EXPECT_EQ(names, nullptr);
            }
            for (int32_t i = 0; i < count; ++i) {
                SCOPED_TRACE("index " + std::to_string(i));
                if (i < c.named) {
                    ASSERT_NE(names[i], nullptr);
                    EXPECT_EQ(std::string(names[i]), expected[static_cast<size_t>(i)]);
                } else {
                    // Entries from the failing index on are null, so a caller that reads the list
                    // after an error has to test each one.
                    EXPECT_EQ(names[i], nullptr);
                }
            }
            // Checked before the list is freed: the handles must be closed even when a partly
            // filled list is returned.
            EXPECT_EQ(duzFaultOpenHandles(), 0);
            // Has to cope with null entries inside the list, and with a null list when the count
            // is 0.
            regFreeNameList(names, count);
            duzFaultReset();
            EXPECT_NOTHING_HELD();
        }
    }
}

TEST(NameListOutcomes, FailedAllocationGivesTheEmptyListWithNothingHeld) {
    // Allocation 1 is the array, 2 to 4 the names of indices 0 to 2.
    for (const Listing& listing : LISTINGS) {
        for (int nth = 1; nth <= 4; ++nth) {
            SCOPED_TRACE(std::string(listing.label) + ", allocation " + std::to_string(nth));
            TestKey key;
            threeEntries(listing, key);
            duzFaultReset();
            duzFaultFail(DUZ_malloc, nth, 0, 0);
            char** names = outputSentinel<char**>();
            int32_t count = SIGNED_OUTPUT_SENTINEL;
            EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count, nullptr),
                      29);
            // Unlike a failed enumeration, a failed allocation keeps no partial list. At
            // allocation 4 the array and two names already exist, and the routine has to free them
            // because the caller no longer gets a pointer to them.
            EXPECT_EQ(names, nullptr);
            EXPECT_EQ(count, 0);
            duzFaultReset();
            EXPECT_NOTHING_HELD();
        }
    }
}

TEST(NameListOutcomes, SuccessListsEveryNameInIndexOrder) {
    for (const Listing& listing : LISTINGS) {
        SCOPED_TRACE(listing.label);
        TestKey key;
        const std::vector<std::string> expected = threeEntries(listing, key);
        duzFaultReset();
        char** names = outputSentinel<char**>();
        int32_t count = SIGNED_OUTPUT_SENTINEL;
        EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count, nullptr), 0);
        ASSERT_EQ(count, 3);
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(std::string(names[i]), expected[static_cast<size_t>(i)]);
        EXPECT_EQ(duzFaultOpenHandles(), 0);
        // The array and three names, 1 + 3 = 4.
        EXPECT_EQ(duzFaultOpenAllocations(), 4);
        regFreeNameList(names, count);
        EXPECT_NOTHING_HELD();
    }
}

TEST(NameListOutcomes, RemoteListingClosesItsConnection) {
    for (const Listing& listing : LISTINGS) {
        SCOPED_TRACE(listing.label);
        TestKey key;
        const std::vector<std::string> expected = threeEntries(listing, key);
        duzFaultReset();
        char** names = nullptr;
        int32_t count = 0;
        // This machine's own name takes the path through a connection but reaches the same keys,
        // so the names read locally serve as the expected ones.
        const std::string machine = localMachineName();
        EXPECT_EQ(listing.list(TestKey::rootName, key.path().c_str(), &names, &count,
                               machine.c_str()),
                  0);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(std::string(names[2]), expected[2]);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 1);
        regFreeNameList(names, count);
        // Includes the connection, which the routine has to close besides the key.
        EXPECT_NOTHING_HELD();
    }
}

TEST(NameListOutcomes, FreeingAnEmptyListFreesNothing) {
    char* entry = static_cast<char*>(os::malloc(1));
    char** list = static_cast<char**>(os::malloc(sizeof(char*)));
    // The array has room for one entry, so 1 is the only positive count that may be passed with
    // it.
    list[0] = entry;
    duzFaultReset();
    regFreeNameList(nullptr, 1);
    // A count of 0 or less frees not even the array, so the list is still whole for the last call.
    // The listing routines pair a count of 0 with a null list, and nothing is lost.
    regFreeNameList(list, 0);
    regFreeNameList(list, -1);
    EXPECT_EQ(duzFaultCallCount(DUZ_free), 0);
    regFreeNameList(list, 1);
    // One call for the entry and one for the array.
    EXPECT_EQ(duzFaultCallCount(DUZ_free), 2);
    EXPECT_NOTHING_HELD();
}

}  // namespace
