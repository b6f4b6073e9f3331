// regCopyTree: a faithful copy of every value and key, and what a failing step leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fault_record.h"
#include "machine_name.h"
#include "registry_lib.h"
#include "test_key.h"
#include "tree_fixture.h"
#include "tree_forms.h"

using namespace std::string_view_literals;

using namespace tree_fixture;

namespace {

RegStatus copy(const TestKey& key, const char* source, const char* dest,
               const char* machine = nullptr) {
    return regCopyTree(TestKey::rootName, key.below(source).c_str(), TestKey::rootName,
                       key.below(dest).c_str(), machine);
}

void expectSameTree(const std::string& source, const std::string& dest) {
    const std::vector<Key> expected = readTree(source);
    const std::vector<Key> copied = readTree(dest);
    EXPECT_EQ(describe(copied), describe(expected));
    EXPECT_TRUE(copied == expected) << "the trees differ in bytes not shown";
}

// A value of every registry type with data, an empty one of each, a value holding zero
// bytes, and a value of 1 MiB.
std::vector<Value> everyKindOfValue() {
    std::vector<Value> values = {
        {"none", REG_NONE, {0x00, 0xff, 0x10}},
        {"sz", REG_SZ, bytesOf("text\0"sv)},
        {"expand", REG_EXPAND_SZ, bytesOf("%SystemRoot%\\x\0"sv)},
        {"binary", REG_BINARY, {0x01, 0x00, 0x02}},
        {"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"big endian", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
        {"link", REG_LINK, {'L', 0, 'i', 0, 'n', 0, 'k', 0}},
        {"multi", REG_MULTI_SZ, bytesOf("one\0two\0\0"sv)},
        {"resource list", REG_RESOURCE_LIST, {0x01, 0x00, 0x00, 0x00, 0x07}},
        {"full resource", REG_FULL_RESOURCE_DESCRIPTOR, {0x00, 0x09, 0x00}},
        {"requirements", REG_RESOURCE_REQUIREMENTS_LIST, {0x0a, 0x00, 0x0b, 0x00}},
        {"qword", REG_QWORD, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88}},
        {"own type", 0x1234, {0xca, 0xfe}},
        {"", REG_BINARY, {0x00, 0x00, 0x00}},
    };
    for (DWORD type : {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD,
                       REG_DWORD_BIG_ENDIAN, REG_LINK, REG_MULTI_SZ, REG_RESOURCE_LIST,
                       REG_FULL_RESOURCE_DESCRIPTOR, REG_RESOURCE_REQUIREMENTS_LIST, REG_QWORD})
        values.push_back({"empty " + std::to_string(type), type, {}});
    Value big{"one MiB", REG_BINARY, std::vector<BYTE>(1 << 20)};
    for (size_t i = 0; i < big.bytes.size(); ++i) big.bytes[i] = static_cast<BYTE>(i * 31 % 251);
    values.push_back(big);
    return values;
}

TEST(TreeCopy, CopiesEveryValueWithItsTypeAndAllItsBytes) {
    TestKey key;
    const std::vector<Value> values = everyKindOfValue();
    for (const char* path : {"src", "src\\level1\\level2\\level3"})
        for (const Value& v : values) setValue(TestKey::root(), key.below(path), v.name,
                                               v.type, v.bytes);
    createKey(TestKey::root(), key.below("src\\level1\\empty key"));
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    expectSameTree(key.below("src"), key.below("dst"));
    // And the copy holds exactly what was written, not merely what the source reads back as.
    const std::vector<Key> copied = readTree(key.below("dst"));
    ASSERT_FALSE(copied.empty());
    for (const Value& v : values) {
        SCOPED_TRACE("value \"" + v.name + "\"");
        bool found = false;
        for (const Value& c : copied.front().values) {
            if (c.name != v.name) continue;
            found = true;
            EXPECT_EQ(c.type, v.type);
            EXPECT_EQ(c.bytes.size(), v.bytes.size());
            EXPECT_TRUE(c.bytes == v.bytes);
        }
        EXPECT_TRUE(found);
    }
}

TEST(TreeCopy, EveryValueIsWrittenAsReadWithItsOwnTypeAndCount) {
    TestKey key;
    setValue(TestKey::root(), key.below("src"), "binary", REG_BINARY, {0x01, 0x00, 0x02});
    setValue(TestKey::root(), key.below("src"), "big endian",
             REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78});
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    const std::vector<OsCallRecord> writes = duzFaultCallsOf(DUZ_RegSetValueExA);
    ASSERT_EQ(writes.size(), 2u);
    for (const OsCallRecord& w : writes) {
        SCOPED_TRACE(w.text);
        EXPECT_FALSE(w.textNull);
        EXPECT_EQ(w.number, w.text == "binary" ? DWORD{REG_BINARY} : DWORD{REG_DWORD_BIG_ENDIAN});
        EXPECT_EQ(w.count, w.data.size());
        EXPECT_EQ(w.data, w.text == "binary" ? (std::vector<BYTE>{0x01, 0x00, 0x02})
                                             : (std::vector<BYTE>{0x12, 0x34, 0x56, 0x78}));
    }
}

TEST(TreeCopy, CopiesATreeSeveralLevelsDeep) {
    TestKey key;
    for (const char* path : {"src\\a\\a1\\a11", "src\\a\\a2", "src\\b", "src\\c\\c1\\c11\\c111"}) {
        setValue(TestKey::root(), key.below(path), "path", REG_SZ, textBytes(path));
        setValue(TestKey::root(), key.below(path), "", REG_SZ, textBytes("default"));
    }
    setValue(TestKey::root(), key.below("src\\a"), "mid", REG_SZ, textBytes("m"));
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    expectSameTree(key.below("src"), key.below("dst"));
    EXPECT_EQ(readTree(key.below("dst")).size(), 10u);
}

// The longest value name that each form reads is copied whole: 1023 characters in the byte
// form, which refuses longer ones, and 16383 in the UTF-16 form, the longest the registry holds.
TEST(TreeCopy, TheLongestValueNameOfEachFormIsCopied) {
    TestKey key;
    const struct {
        const TreeForm& form;
        size_t length;
    } cases[] = {{treeForms[0], 1023}, {treeForms[1], 16383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.label);
        const std::string name(c.length, 'n');
        setValue(TestKey::root(), key.below("src"), name, REG_BINARY, {0x01, 0x00, 0x02});
        duzFaultReset();
        EXPECT_EQ(c.form.copy(TestKey::rootName, key.below("src").c_str(), TestKey::rootName,
                              key.below("dst").c_str(), nullptr),
                  REG_STATUS_OK);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(describe(readRawValue(TestKey::root(), key.below("dst"), name.c_str())),
                  describe(storedValue(REG_BINARY, {0x01, 0x00, 0x02})));
        deleteKeyTree(TestKey::root(), key.below("src"));
        deleteKeyTree(TestKey::root(), key.below("dst"));
    }
}

TEST(TreeCopy, ChildPathsLongerThan1023Characters) {
    // Wine's ANSI functions, and the stand-in after them, refuse paths of more than 260
    // characters; the walk hands them one name at a time, so the depth of the path does not
    // matter.
    TestKey key;
    const std::vector<std::string> levels = longLevels();
    createLevels(key.below("src"), levels);
    ASSERT_GT(joinPath(key.below("dst"), levels).size(), 1023u);
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    EXPECT_TRUE(levelsExist(key.below("dst"), levels));
    removeLevels(key.below("src"), levels);
    removeLevels(key.below("dst"), levels);
}

TEST(TreeCopy, RemoteCopyClosesEveryConnection) {
    TestKey key;
    setValue(TestKey::root(), key.below("src\\child"), "v", REG_SZ, textBytes("1"));
    duzFaultReset();
    const std::string machine = localMachineName();
    EXPECT_EQ(copy(key, "src", "dst", machine.c_str()), REG_STATUS_OK);
    EXPECT_GT(duzFaultCallCount(DUZ_RegConnectRegistryA), 0);
    EXPECT_NOTHING_HELD();
    expectSameTree(key.below("src"), key.below("dst"));
}

// The copy connects once for each root of each of its steps; whichever connection fails, the
// result is 30, nothing is written, and every handle handed out is closed once and nothing
// else is: not the predefined root that a failed connection leaves in place of the connected
// one (the stand-in's connections have the predefined roots' values, so the closes are
// counted).
TEST(TreeCopy, AFailedConnectionAtAnyStepGives30AndClosesOnlyConnections) {
    TestKey key;
    setValue(TestKey::root(), key.below("src\\child"), "v", REG_SZ, textBytes("1"));
    const std::string machine = localMachineName();
    duzFaultReset();
    ASSERT_EQ(copy(key, "src", "dst", machine.c_str()), REG_STATUS_OK);
    const int connections = duzFaultCallCount(DUZ_RegConnectRegistryA);
    deleteKeyTree(TestKey::root(), key.below("dst"));
    for (int nth = 1; nth <= connections; ++nth) {
        SCOPED_TRACE("connection " + std::to_string(nth) + " of " + std::to_string(connections));
        duzFaultReset();
        duzFaultFail(DUZ_RegConnectRegistryA, nth, ERROR_BAD_NETPATH, 0);
        EXPECT_EQ(copy(key, "src", "dst", machine.c_str()), REG_STATUS_NODE_UNREACHABLE);
        EXPECT_NOTHING_HELD();
        const auto succeeded = [](DuzOsCall call) {
            const std::vector<OsCallRecord> calls = duzFaultCallsOf(call);
            return std::count_if(calls.begin(), calls.end(),
                                 [](const OsCallRecord& r) { return r.result == ERROR_SUCCESS; });
        };
        EXPECT_EQ(duzFaultCallsOf(DUZ_RegCloseKey).size(),
                  succeeded(DUZ_RegConnectRegistryA) + succeeded(DUZ_RegOpenKeyExA) +
                      succeeded(DUZ_RegCreateKeyExA));
        EXPECT_FALSE(keyExists(TestKey::root(), key.below("dst")));
    }
}

TEST(TreeCopy, MissingSourceCreatesNothing) {
    TestKey key;
    createKey(TestKey::root(), key.path());
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_KEY_NOT_FOUND);
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
    EXPECT_FALSE(keyExists(TestKey::root(), key.below("dst")));
    EXPECT_NOTHING_HELD();
}

TEST(TreeCopy, EmptySourceCreatesTheDestinationKey) {
    TestKey key;
    createKey(TestKey::root(), key.below("src"));
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst\\deeper"), REG_STATUS_OK);
    EXPECT_TRUE(keyExists(TestKey::root(), key.below("dst\\deeper")));
    EXPECT_TRUE(readTree(key.below("dst\\deeper")).front().values.empty());
    EXPECT_NOTHING_HELD();
}

TEST(TreeCopy, DestinationThatCannotBeCreatedGetsNothing) {
    struct Case {
        const char* label;
        LONG code;
        RegStatus expected;
    };
    const Case cases[] = {
        {"refused", ERROR_ACCESS_DENIED, REG_STATUS_PERMISSION_DENIED},
        {"path not found", ERROR_FILE_NOT_FOUND, REG_STATUS_INDETERMINATE},
        {"privilege not held", ERROR_PRIVILEGE_NOT_HELD, REG_STATUS_INDETERMINATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestKey key;
        setValue(TestKey::root(), key.below("src\\child"), "v", REG_SZ, textBytes("1"));
        duzFaultReset();
        duzFaultFail(DUZ_RegCreateKeyExA, 1, c.code, 0);
        EXPECT_EQ(copy(key, "src", "dst"), c.expected);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegSetValueExA), 0);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 1);
        EXPECT_FALSE(keyExists(TestKey::root(), key.below("dst")));
        EXPECT_NOTHING_HELD();
    }
}

// Each value fitting the value buffer is read with one query.
TEST(TreeCopy, AValueThatCannotBeCopiedEndsTheCopy) {
    struct Case {
        const char* label;
        DuzOsCall call;
        int nth;
        LONG code;
        RegStatus expected;
    };
    const Case cases[] = {
        // Query 1 is the check's look at "child" (whether it is a link).
        {"second value's read refused", DUZ_RegQueryValueExA, 3, ERROR_ACCESS_DENIED,
         REG_STATUS_PERMISSION_DENIED},
        {"second value vanished before its read", DUZ_RegQueryValueExA, 3, ERROR_FILE_NOT_FOUND,
         REG_STATUS_KEY_NOT_FOUND},
        {"second value's write refused", DUZ_RegSetValueExA, 2, ERROR_ACCESS_DENIED,
         REG_STATUS_PERMISSION_DENIED},
        {"second value's write locked", DUZ_RegSetValueExA, 2, ERROR_LOCK_VIOLATION,
         REG_STATUS_LOCKING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestKey key;
        for (const char* name : {"a", "b", "c"})
            setValue(TestKey::root(), key.below("src"), name, REG_SZ, textBytes(name));
        setValue(TestKey::root(), key.below("src\\child"), "v", REG_SZ, textBytes("1"));
        const std::vector<std::string> order = valueNames(key.below("src"));
        duzFaultReset();
        duzFaultFail(c.call, c.nth, c.code, 0);
        EXPECT_EQ(copy(key, "src", "dst"), c.expected);
        EXPECT_NOTHING_HELD();
        EXPECT_EQ(duzFaultCallCount(DUZ_RegSetValueExA), c.call == DUZ_RegSetValueExA ? 2 : 1);
        EXPECT_EQ(valueNames(key.below("dst")), std::vector<std::string>{order.front()});
        EXPECT_FALSE(keyExists(TestKey::root(), key.below("dst\\child")));
    }
}

// A value is first read into a block of the value buffer's size; one that is larger is read
// again into a block of the size the registry told, and no value is asked its size alone.
TEST(TreeCopy, AValueLargerThanTheValueBufferIsReadAgainAtItsSize) {
    struct Case {
        DWORD size;
        std::vector<DWORD> blockSizes;  // the buffer size each query was given
    };
    const Case cases[] = {
        {0, {REG_VALUE_BUFFER_SIZE}},
        {REG_VALUE_CAPACITY, {REG_VALUE_BUFFER_SIZE}},
        {REG_VALUE_BUFFER_SIZE, {REG_VALUE_BUFFER_SIZE}},
        {REG_VALUE_BUFFER_SIZE + 1, {REG_VALUE_BUFFER_SIZE, REG_VALUE_BUFFER_SIZE + 1}},
        {1 << 20, {REG_VALUE_BUFFER_SIZE, 1 << 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a value of " + std::to_string(c.size) + " bytes");
        TestKey key;
        std::vector<BYTE> data(c.size);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7 % 253);
        setValue(TestKey::root(), key.below("src"), "v", REG_BINARY, data);
        duzFaultReset();
        EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
        EXPECT_NOTHING_HELD();
        std::vector<DWORD> blockSizes;
        for (const OsCallRecord& q : duzFaultCallsOf(DUZ_RegQueryValueExA)) {
            EXPECT_EQ(q.text, "v");
            blockSizes.push_back(q.count);
        }
        EXPECT_EQ(blockSizes, c.blockSizes);
        const std::vector<OsCallRecord> writes = duzFaultCallsOf(DUZ_RegSetValueExA);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].count, c.size);
        EXPECT_TRUE(writes[0].data == data);
    }
}

// One value buffer carries every value of a copy, in every key: made at the value buffer's
// size for the first value, made anew at the size of a larger one, which then serves the
// values after it.
TEST(TreeCopy, OneValueBufferCarriesEveryValueOfTheCopy) {
    TestKey key;
    const std::vector<BYTE> large(REG_VALUE_BUFFER_SIZE + 100, 0x5A);
    for (const char* below : {"src", "src\\child"}) {
        setValue(TestKey::root(), key.below(below), "a", REG_BINARY, {1, 2, 3});
        setValue(TestKey::root(), key.below(below), "b", REG_BINARY, large);
        setValue(TestKey::root(), key.below(below), "c", REG_BINARY, {4});
    }
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    std::vector<DWORD> blockSizes;
    // The walk also asks each subkey whether it is a link, with no buffer.
    for (const OsCallRecord& q : duzFaultCallsOf(DUZ_RegQueryValueExA))
        if (q.text != "SymbolicLinkValue") blockSizes.push_back(q.count);
    const DWORD big = static_cast<DWORD>(large.size());
    EXPECT_EQ(blockSizes, (std::vector<DWORD>{REG_VALUE_BUFFER_SIZE, REG_VALUE_BUFFER_SIZE, big, big,
                                              big, big, big}));
    expectSameTree(key.below("src"), key.below("dst"));
}

TEST(TreeCopy, AValueThatGrewBeforeItsReadIsReadAgain) {
    TestKey key;
    std::vector<BYTE> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
    setValue(TestKey::root(), key.below("src"), "grows", REG_BINARY, data);
    duzFaultReset();
    // The read at the size the first query told finds the value larger again.
    duzFaultFail(DUZ_RegQueryValueExA, 2, ERROR_MORE_DATA, 0);
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    const std::vector<OsCallRecord> queries = duzFaultCallsOf(DUZ_RegQueryValueExA);
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(queries[0].count, REG_VALUE_BUFFER_SIZE);
    EXPECT_EQ(queries[1].count, 5000u);
    EXPECT_EQ(queries[2].count, 5000u);
    expectSameTree(key.below("src"), key.below("dst"));
}

// The calls that the copy's steps need and no more. First the overlap check learns the full
// names of the source and of the destination's nearest existing key (here, missing "dst", its
// parent): three opens, two closes and two name queries (size, then name) for each name. Then
// the check walks the source: for each key with v values and s subkeys an open and a close,
// v + 1 value enumerations and s + 1 subkey enumerations, and for each key below the top a
// query of its SymbolicLinkValue; it also tries to open the destination, to look at each key
// the copy would write through (here it is missing). The copy walks the source again, each key
// as in the check but for that query, with its destination key created and closed, and each
// value queried and set.
TEST(TreeCopy, MakesExactlyTheRegistryCallsItsStepsNeed) {
    TestKey key;
    setValue(TestKey::root(), key.below("src"), "a", REG_SZ, textBytes("1"));
    setValue(TestKey::root(), key.below("src"), "b", REG_DWORD, {1, 0, 0, 0});
    setValue(TestKey::root(), key.below("src\\x"), "c", REG_SZ, textBytes("3"));
    setValue(TestKey::root(), key.below("src\\x"), "d", REG_BINARY, {4});
    setValue(TestKey::root(), key.below("src\\x"), "e", REG_SZ, textBytes(""));
    createKey(TestKey::root(), key.below("src\\y"));
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    int made[DUZ_OS_CALL_COUNT];
    for (int call = 0; call < DUZ_OS_CALL_COUNT; ++call) made[call] = duzFaultCallCount(call);
    EXPECT_NOTHING_HELD();
    expectSameTree(key.below("src"), key.below("dst"));
    // 3 keys (values 2, 3, 0; subkeys 2, 0, 0), 5 values.
    struct Count {
        const char* name;
        DuzOsCall call;
        int expected;
    };
    const Count counts[] = {
        {"RegConnectRegistryA", DUZ_RegConnectRegistryA, 0},
        {"RegOpenKeyExA", DUZ_RegOpenKeyExA, 3 + (3 + 1) + 3},
        {"RegEnumValueA", DUZ_RegEnumValueA, 2 * ((2 + 1) + (3 + 1) + 1)},
        {"RegEnumKeyA", DUZ_RegEnumKeyA, 2 * ((2 + 1) + 1 + 1)},
        {"RegCreateKeyExA", DUZ_RegCreateKeyExA, 3},
        {"RegQueryValueExA", DUZ_RegQueryValueExA, 2 + 5},
        {"RegSetValueExA", DUZ_RegSetValueExA, 5},
        {"RegCloseKey", DUZ_RegCloseKey, 2 + 3 + 2 * 3},
        {"NtQueryKey", DUZ_NtQueryKey, 2 * 2},
        {"RegDeleteKeyA", DUZ_RegDeleteKeyA, 0},
        {"RegDeleteValueA", DUZ_RegDeleteValueA, 0},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(made[c.call], c.expected);
    }
}

// Creations: the destination, then each child's key.
TEST(TreeCopy, ASubKeyCopyThatFailsEndsTheCopy) {
    TestKey key;
    for (const char* child : {"a", "b", "c"})
        setValue(TestKey::root(), key.below(std::string("src\\") + child), "v",
                 REG_SZ, textBytes(child));
    ASSERT_EQ(subkeyNames(TestKey::root(), key.below("src")),
              (std::vector<std::string>{"a", "b", "c"}));
    duzFaultReset();
    duzFaultFail(DUZ_RegCreateKeyExA, 3, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_PERMISSION_DENIED);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(subkeyNames(TestKey::root(), key.below("dst")), std::vector<std::string>{"a"});
    expectSameTree(key.below("src\\a"), key.below("dst\\a"));
    EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 3);
}

TEST(TreeCopy, AListingThatFailsPartWayEndsTheCopy) {
    TestKey key;
    setValue(TestKey::root(), key.below("src\\a"), "v", REG_SZ, textBytes("a"));
    setValue(TestKey::root(), key.below("src\\b"), "v", REG_SZ, textBytes("b"));
    duzFaultReset();
    // Enumerations 1-5 are the check's walk; the copy's 6th finds "a", and the 7th, the first
    // of "a" itself, is refused.
    duzFaultFail(DUZ_RegEnumKeyA, 7, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_PERMISSION_DENIED);
    EXPECT_NOTHING_HELD();
    EXPECT_EQ(subkeyNames(TestKey::root(), key.below("dst")), std::vector<std::string>{"a"});
}

TEST(TreeCopy, EveryFailedAllocationEndsWith29AndNothingHeld) {
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        TestKey key;
        setValue(TestKey::root(), key.below("src"), "top", REG_SZ, textBytes("t"));
        setValue(TestKey::root(), key.below("src\\a"), "bytes", REG_BINARY, {0x01, 0x00, 0x02});
        createKey(TestKey::root(), key.below("src\\a\\a1"));
        setValue(TestKey::root(), key.below("src\\b"), "", REG_SZ, textBytes("default"));
        duzFaultReset();
        duzFaultFail(DUZ_malloc, nth, 0, 0);
        const RegStatus status = copy(key, "src", "dst");
        const bool failed = duzFaultCallCount(DUZ_malloc) >= nth;
        duzFaultReset();
        EXPECT_NOTHING_HELD();
        if (!failed) {
            EXPECT_EQ(status, REG_STATUS_OK);
            expectSameTree(key.below("src"), key.below("dst"));
            break;
        }
        EXPECT_EQ(status, REG_STATUS_INDETERMINATE);
    }
}

}  // namespace

// The registry counts a zero byte that it finds right behind string data stored without its
// terminator; the copy must neither gain that byte nor read outside what it holds.
TEST(TreeCopy, AStringStoredWithoutItsTerminatorStaysThatLong) {
    TestKey key;
    createKey(TestKey::root(), key.below("src"));
    HKEY source = nullptr;
    ASSERT_EQ(os::RegOpenKeyExA(TestKey::root(), key.below("src").c_str(), 0, KEY_ALL_ACCESS, &source), 0);
    const char text[] = "abcd";  // three bytes written, with a non-zero byte behind them
    ASSERT_EQ(os::RegSetValueExA(source, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 3), 0);
    os::RegCloseKey(source);
    duzFaultReset();
    EXPECT_EQ(copy(key, "src", "dst"), REG_STATUS_OK);
    EXPECT_NOTHING_HELD();
    const std::vector<Key> copied = readTree(key.below("dst"));
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_EQ(copied.front().values.size(), 1u);
    EXPECT_EQ(copied.front().values.front().type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(copied.front().values.front().bytes, (std::vector<BYTE>{'a', 'b', 'c'}));
}
