// Values written by registry type and by ValueKind, and deleted, on the real registry of each
// target; the reads over both read routines are in value_read_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "value_buffer.h"
#include "value_read.h"

using namespace std::string_view_literals;

namespace {

// Fills a fresh ValueRead, so an output the routine leaves alone still holds its sentinel. The
// status is handed back unchecked: a caller must test it before using the kind, count or flag, as
// the round trip test does with its ASSERT.
ValueRead readOfKind(const std::string& path, const char* name, const char* machine) {
    ValueRead read;
    read.status = regGetValueOfKind(TestKey::rootName, path.c_str(), name, read.buffer.data(),
                                    &read.kind, &read.byteCount, &read.expandable, machine);
    return read;
}

using ValueOfKind = RegistryMachineTest;
DUZ_INSTANTIATE_MACHINE_CASES(ValueOfKind);

TEST_P(ValueOfKind, EachKindIsWrittenWithItsRegistryTypeAndByteCount) {
    const std::vector<BYTE> dword = {0x2a, 0, 0, 0};
    // The sv suffix keeps the zero bytes inside the literal, giving six bytes: a, 0, b, c, 0, 0.
    // Taken as a plain C string the text would end after the first a.
    const std::vector<BYTE> multi = bytesOf("a\0bc\0\0"sv);
    const std::vector<BYTE> text = textBytes("abc");
    // The data member is a reference to one of the vectors above, so those must outlive the table;
    // stored is a copy of its own.
    struct Case {
        const char* name;
        ValueKind kind;
        int32_t expandable;
        const std::vector<BYTE>& data;
        int32_t byteCount;
        DWORD type;
        std::vector<BYTE> stored;
    };
    // For strings the byte count is ignored and the length comes from the terminator: "abc" is
    // stored as four bytes whether 99, 1 or 0 is passed. Numbers and multi-strings take the count
    // as given, so a count of 3 cuts the six bytes to a, 0, b. The expandable flag matters for
    // strings alone, which is why the number row passes 1 and still expects REG_DWORD.
    const Case cases[] = {
        {"string, not expandable", VALUE_KIND_STRING, 0, text, 99, REG_SZ, text},
        {"string, expandable", VALUE_KIND_STRING, 1, text, 1, REG_EXPAND_SZ, text},
        {"string, any non-zero flag", VALUE_KIND_STRING, -7, text, 0, REG_EXPAND_SZ, text},
        {"number", VALUE_KIND_NUMBER, 1, dword, 4, REG_DWORD, dword},
        {"multi-string", VALUE_KIND_MULTI_STRING, 0, multi, 6, REG_MULTI_SZ, multi},
        {"multi-string, fewer bytes than given", VALUE_KIND_MULTI_STRING, 0, multi, 3,
         REG_MULTI_SZ, bytesOf("a\0b"sv)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row overwrites the same value, so the type must change along with the bytes; a
        // write that kept the old type would show from the second row on.
        ASSERT_EQ(regSetValueOfKind(TestKey::rootName, key.path().c_str(), "v", c.data.data(),
                                    c.kind, c.byteCount, c.expandable, machine()),
                  REG_STATUS_OK);
        const RawValue value = readRawValue(TestKey::root(), key.path(), "v");
        ASSERT_EQ(value.result, ERROR_SUCCESS);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.bytes, c.stored);
    }
}

TEST_P(ValueOfKind, AnEmptyNameWritesTheDefaultValueForEveryKind) {
    // The same five bytes serve all three kinds. With a count of 4, the number takes the four
    // letters and the string kind goes by the terminator instead.
    const std::vector<BYTE> text = textBytes("dflt");
    for (const ValueKind kind : {VALUE_KIND_STRING, VALUE_KIND_NUMBER, VALUE_KIND_MULTI_STRING}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Clears the call record, so that the single write expected below belongs to this kind and
        // not to an earlier round.
        duzFaultReset();
        ASSERT_EQ(regSetValueOfKind(TestKey::rootName, key.path().c_str(), "", text.data(), kind,
                                    4, 0, machine()),
                  REG_STATUS_OK);
        const auto writes = duzFaultCallsOf(DUZ_RegSetValueExA);
        ASSERT_EQ(writes.size(), 1u);
        // By kind, an empty name reaches RegSetValueExA as a null pointer. regSetValueBytes
        // differs here and hands the empty string on.
        EXPECT_TRUE(writes[0].textNull);
        EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "").result, ERROR_SUCCESS);
    }
}

TEST_P(ValueOfKind, AnUnknownKindCreatesTheKeyAndWritesNothing) {
    const std::vector<BYTE> text = textBytes("abc");
    // A ValueKind can hold any integer, so numbers other than the three named kinds do reach the
    // routine.
    for (const ValueKind kind : {ValueKind{3}, ValueKind{5}, ValueKind{-1}, ValueKind{INT32_MAX}}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Each kind gets a key of its own, such as "kind3" or "kind-1". With a shared key,
        // keyExists would hold from the second round on whatever the call did.
        const std::string path = key.below("kind" + std::to_string(kind));
        duzFaultReset();
        // The status is OK although no value is stored, so a caller cannot tell from it that the
        // kind was unknown.
        EXPECT_EQ(regSetValueOfKind(TestKey::rootName, path.c_str(), "v", text.data(), kind, 4, 1,
                                    machine()),
                  REG_STATUS_OK);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegSetValueExA), 0);
        EXPECT_TRUE(keyExists(TestKey::root(), path));
        EXPECT_EQ(readRawValue(TestKey::root(), path, "v").result, ERROR_FILE_NOT_FOUND);
    }
}

TEST_P(ValueOfKind, BytesAreStoredWithTheCallersTypeAndCountUnchanged) {
    // The zero byte in the middle shows that the length comes from the count: measured as a
    // string, the data would end after one byte.
    const std::vector<BYTE> binary = {0x01, 0x00, 0x02};
    struct Case {
        const char* name;
        const char* valueName;
        int32_t type;
    };
    const Case cases[] = {
        {"REG_BINARY with a zero byte inside", "bin", REG_BINARY},
        {"a type the registry does not name", "odd", 0x1234},
        {"the default value, named by the empty name", "", REG_BINARY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        duzFaultReset();
        ASSERT_EQ(regSetValueBytes(TestKey::rootName, key.path().c_str(), c.valueName,
                                   binary.data(), 3, c.type, machine()),
                  REG_STATUS_OK);
        const auto writes = duzFaultCallsOf(DUZ_RegSetValueExA);
        ASSERT_EQ(writes.size(), 1u);
        // Windows takes both a null and an empty name as the default value, so the result in the
        // registry is the same; the record is what shows which of the two was passed.
        EXPECT_FALSE(writes[0].textNull) << "the name is passed as it is";
        EXPECT_EQ(writes[0].text, c.valueName);
        const RawValue value = readRawValue(TestKey::root(), key.path(), c.valueName);
        ASSERT_EQ(value.result, ERROR_SUCCESS);
        EXPECT_EQ(value.type, static_cast<DWORD>(c.type));
        EXPECT_EQ(value.bytes, binary);
    }
}

TEST_P(ValueOfKind, StringDataOfExactlyTheCountIsStoredAsItsBytesAndNoMore) {
    // The data lies in a block of exactly its count, so a read past it shows under
    // AddressSanitizer; a zero byte behind the count would be counted by the registry.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;  // the caller's block; a zero byte behind the count when longer
        int32_t count;
        int32_t type;
    };
    const Case cases[] = {
        {"REG_SZ without its terminator", {'a', 'b', 'c'}, 3, REG_SZ},
        {"REG_SZ with a zero byte behind the count", {'a', 'b', 'c', 0}, 3, REG_SZ},
        {"REG_EXPAND_SZ with a zero byte behind the count", {'%', 'x', 0}, 2, REG_EXPAND_SZ},
        {"REG_MULTI_SZ ending in its first string", {'a', 0, 'b', 0}, 3, REG_MULTI_SZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What must be stored is the first count bytes alone: for '%', 'x', 0 with a count of 2
        // that is '%', 'x'.
        const std::vector<BYTE> expected(c.bytes.begin(), c.bytes.begin() + c.count);
        // A plain array has no spare capacity behind it, as a vector might. In the first row the
        // block is three bytes for a count of 3, so reading a fourth byte already leaves the
        // block.
        auto* block = new BYTE[c.bytes.size()];
        std::copy(c.bytes.begin(), c.bytes.end(), block);
        ASSERT_EQ(regSetValueBytes(TestKey::rootName, key.path().c_str(), "v", block, c.count,
                                   c.type, machine()),
                  REG_STATUS_OK);
        const RawValue byType = readRawValue(TestKey::root(), key.path(), "v");
        EXPECT_EQ(byType.type, static_cast<DWORD>(c.type));
        EXPECT_EQ(byType.bytes, expected);
        // Of the kinds, the multi-string is the one repeated here: it takes the caller's count,
        // while the string kind finds its end by the terminator, which a block like 'a', 'b', 'c'
        // does not have.
        if (c.type == REG_MULTI_SZ) {
            ASSERT_EQ(regSetValueOfKind(TestKey::rootName, key.path().c_str(), "k", block,
                                        VALUE_KIND_MULTI_STRING, c.count, 0, machine()),
                      REG_STATUS_OK);
            EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "k").bytes, expected);
        }
        delete[] block;
    }
    EXPECT_NOTHING_HELD();
}

TEST_P(ValueOfKind, ANegativeByteCountGives29BeforeConnectingAndWritesNothing) {
    const BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string path = key.below("never");
    const char* p = path.c_str();
    struct Case {
        const char* name;
        RegStatus status;
    };
    // INT32_MIN is the edge case, since its negation does not fit in an int32_t.
    for (int32_t count : {-1, -8, INT32_MIN}) {
        SCOPED_TRACE("byte count " + std::to_string(count));
        duzFaultReset();
        // The four calls run while this table is being initialised, after the reset and before any
        // check, so the call counts below cover all of them together.
        const Case cases[] = {
            {"regSetValueBytes REG_SZ",
             regSetValueBytes(TestKey::rootName, p, "v", data, count, REG_SZ, machine())},
            {"regSetValueBytes REG_BINARY",
             regSetValueBytes(TestKey::rootName, p, "v", data, count, REG_BINARY, machine())},
            {"regSetValueOfKind number",
             regSetValueOfKind(TestKey::rootName, p, "v", data, VALUE_KIND_NUMBER, count, 0,
                               machine())},
            {"regSetValueOfKind multi-string",
             regSetValueOfKind(TestKey::rootName, p, "v", data, VALUE_KIND_MULTI_STRING, count,
                               0, machine())},
        };
        for (const Case& c : cases) EXPECT_EQ(c.status, REG_STATUS_INDETERMINATE) << c.name;
        // No connection and no key creation was tried by any of the four calls, so a bad count
        // leaves not even an empty key behind.
        EXPECT_EQ(duzFaultCallCount(DUZ_RegConnectRegistryA), 0);
        EXPECT_EQ(duzFaultCallCount(DUZ_RegCreateKeyExA), 0);
        EXPECT_FALSE(keyExists(TestKey::root(), path));
    }
}

TEST_P(ValueOfKind, AStringReadBackIsWrittenWithTheTypeItHad) {
    for (const DWORD type : {DWORD{REG_SZ}, DWORD{REG_EXPAND_SZ}}) {
        SCOPED_TRACE("type " + std::to_string(type));
        setValue(TestKey::root(), key.path(), "from", type, textBytes("t"));
        const ValueRead read = readOfKind(key.path(), "from", machine());
        // After a failed read the kind would still be its sentinel, and passing that on to the
        // write would make no sense.
        ASSERT_EQ(read.status, 0);
        // The outputs of the read go straight back in as arguments. Both types read as
        // VALUE_KIND_STRING, so only the expandable flag, 0 or 1, carries the difference between
        // REG_SZ and REG_EXPAND_SZ.
        ASSERT_EQ(regSetValueOfKind(TestKey::rootName, key.path().c_str(), "to",
                                    reinterpret_cast<const BYTE*>(read.buffer.data()), read.kind,
                                    static_cast<int32_t>(read.byteCount), read.expandable,
                                    machine()),
                  REG_STATUS_OK);
        const RawValue copy = readRawValue(TestKey::root(), key.path(), "to");
        EXPECT_EQ(copy.type, type);
        EXPECT_EQ(copy.bytes, textBytes("t"));
    }
}

TEST_P(ValueOfKind, DeleteValueRemovesOneValueAndReportsAMissingOne) {
    setValue(TestKey::root(), key.path(), "v", REG_SZ, textBytes("x"));
    setValue(TestKey::root(), key.path(), "w", REG_SZ, textBytes("y"));
    setValue(TestKey::root(), key.path(), "", REG_SZ, textBytes("d"));
    duzFaultReset();
    EXPECT_EQ(regDeleteValue(TestKey::rootName, key.path().c_str(), "v", machine()), REG_STATUS_OK);
    // Taken right after the delete, before the reads below make registry calls of their own.
    const auto opens = duzFaultCallsOf(DUZ_RegOpenKeyExA);
    ASSERT_EQ(opens.size(), 1u);
    // The key is opened with the right to set values and nothing more, which is all that deleting
    // a value needs; asking for more could fail where the delete itself is allowed.
    EXPECT_EQ(opens[0].number, static_cast<DWORD>(KEY_SET_VALUE));
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "v").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "w").result, ERROR_SUCCESS);
    // A missing value gives the same status as a missing key, checked last in this test, so the
    // caller cannot tell the two apart. The value reads do keep them apart.
    EXPECT_EQ(regDeleteValue(TestKey::rootName, key.path().c_str(), "v", machine()),
              REG_STATUS_KEY_NOT_FOUND);
    EXPECT_EQ(regDeleteValue(TestKey::rootName, key.path().c_str(), "", machine()), REG_STATUS_OK);
    // A null name asks for the default value, just as the empty name does.
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), nullptr).result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(regDeleteValue(TestKey::rootName, key.below("none").c_str(), "w", machine()),
              REG_STATUS_KEY_NOT_FOUND);
}

}  // namespace
