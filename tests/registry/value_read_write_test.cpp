// The expandable string write and the raw value read, on the real registry of each target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fault_record.h"
#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "value_buffer.h"

using namespace std::string_view_literals;

namespace {

using ValueReadWrite = RegistryMachineTest;
DUZ_INSTANTIATE_MACHINE_CASES(ValueReadWrite);

TEST_P(ValueReadWrite, AStringIsWrittenAsExpandableWithItsZeroByte) {
    struct Case {
        const char* text;
        std::vector<BYTE> stored;
    };
    const Case cases[] = {
        {"", {0}}, {"abc", textBytes("abc")}, {"%PATH%;x", textBytes("%PATH%;x")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "v", c.text, machine()),
                  REG_STATUS_OK);
        const RawValue value = readRawValue(TestKey::root(), key.path(), "v");
        ASSERT_EQ(value.result, ERROR_SUCCESS);
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_EXPAND_SZ));
        EXPECT_EQ(value.bytes, c.stored);
    }
}

TEST_P(ValueReadWrite, AnEmptyValueNameWritesTheDefaultValue) {
    ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "", "abc", machine()),
              REG_STATUS_OK);
    const auto writes = duzFaultCallsOf(DUZ_RegSetValueExA);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].textNull);
    const RawValue value = readRawValue(TestKey::root(), key.path(), nullptr);
    ASSERT_EQ(value.result, ERROR_SUCCESS);
    EXPECT_EQ(value.bytes, textBytes("abc"));
}

TEST_P(ValueReadWrite, AWriteCreatesEveryMissingKeyOnThePath) {
    const std::string path = key.below("a\\b\\c");
    ASSERT_EQ(regSetExpandString(TestKey::rootName, path.c_str(), "v", "x", machine()),
              REG_STATUS_OK);
    EXPECT_EQ(readRawValue(TestKey::root(), path, "v").bytes, textBytes("x"));
}

TEST_P(ValueReadWrite, AWriteOverAValueOfAnotherTypeLeavesAnExpandableString) {
    ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), "v", REG_DWORD, {1, 2, 3, 4}),
              ERROR_SUCCESS);
    ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "v", "abc", machine()),
              REG_STATUS_OK);
    const RawValue value = readRawValue(TestKey::root(), key.path(), "v");
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(value.bytes, textBytes("abc"));
}

TEST_P(ValueReadWrite, EveryTypeIsReadWithAZeroByteBehindAllButNumbersAndMultiStrings) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"REG_SZ", REG_SZ, textBytes("abc")},
        {"REG_EXPAND_SZ", REG_EXPAND_SZ, textBytes("%x%")},
        {"REG_BINARY", REG_BINARY, {0xff, 0x01, 0x7f}},
        {"REG_NONE", REG_NONE, {0x41, 0x42}},
        {"REG_QWORD", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"REG_DWORD", REG_DWORD, {0x04, 0x03, 0x02, 0x01}},
        {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN, {0x01, 0x02, 0x03, 0x04}},
        {"REG_MULTI_SZ", REG_MULTI_SZ, bytesOf("a\0bc\0\0"sv)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), "v", c.type, c.bytes), ERROR_SUCCESS);
        ValueBuffer buffer;
        ASSERT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "v", buffer.data(), machine()),
                  0);
        EXPECT_EQ(buffer.prefix(c.bytes.size()),
                  std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_TRUE(buffer.zeroFrom(c.bytes.size()));
        EXPECT_TRUE(buffer.guardIntact());
    }
}

TEST_P(ValueReadWrite, ANumberIsReadInThePlatformsByteOrder) {
    const DWORD number = 0x01020304;
    std::vector<BYTE> bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), "n", REG_DWORD, bytes), ERROR_SUCCESS);
    ValueBuffer buffer;
    ASSERT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "n", buffer.data(), machine()), 0);
    DWORD read = 0;
    std::memcpy(&read, buffer.data(), sizeof read);
    EXPECT_EQ(read, number);
}

// A string value is written with its terminator: for string types without one, Windows and
// Wine count one more byte when the byte behind the data happens to be zero.
std::vector<BYTE> valueOfSize(DWORD type, size_t size) {
    std::vector<BYTE> bytes(size, 'x');
    if (type == REG_SZ) bytes.back() = 0;
    return bytes;
}

TEST_P(ValueReadWrite, AValueOfTheWholeCapacityKeepsAZeroByteInsideTheBuffer) {
    for (const DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const std::vector<BYTE> bytes = valueOfSize(type, REG_VALUE_CAPACITY);
        ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), "v", type, bytes), ERROR_SUCCESS);
        ValueBuffer buffer;
        ASSERT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "v", buffer.data(), machine()),
                  0);
        EXPECT_EQ(buffer.prefix(REG_VALUE_CAPACITY), std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(buffer.data()[REG_VALUE_CAPACITY], '\0');
        EXPECT_TRUE(buffer.guardIntact());
    }
}

TEST_P(ValueReadWrite, AValueLargerThanTheCapacityGives5AndEveryHandleIsClosed) {
    for (const DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const std::vector<BYTE> bytes = valueOfSize(type, REG_VALUE_CAPACITY + 1);
        ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), "v", type, bytes), ERROR_SUCCESS);
        const int handles = duzFaultOpenHandles();
        ValueBuffer buffer;
        EXPECT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "v", buffer.data(), machine()),
                  5);
        EXPECT_TRUE(buffer.guardIntact());
        EXPECT_EQ(duzFaultOpenHandles(), handles);
    }
}

TEST_P(ValueReadWrite, AnEmptyValueNameReadsTheDefaultValue) {
    ASSERT_EQ(writeRawValue(TestKey::root(), key.path(), nullptr, REG_SZ, textBytes("dflt")),
              ERROR_SUCCESS);
    ValueBuffer buffer;
    ASSERT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "", buffer.data(), machine()), 0);
    EXPECT_STREQ(buffer.data(), "dflt");
}

TEST_P(ValueReadWrite, AMissingValueGivesTheWindowsCodeAndAMissingKeyItsStatus) {
    ASSERT_EQ(createRawKey(TestKey::root(), key.path()), ERROR_SUCCESS);
    ValueBuffer missingValue;
    EXPECT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "none", missingValue.data(),
                          machine()),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(missingValue.zeroFrom(0));
    EXPECT_TRUE(missingValue.guardIntact());
    ValueBuffer missingKey;
    EXPECT_EQ(regGetValue(TestKey::rootName, key.below("none").c_str(), "v", missingKey.data(),
                          machine()),
              REG_STATUS_KEY_NOT_FOUND);
    EXPECT_TRUE(missingKey.untouched());
}

TEST_F(RegistryTest, AnInvalidRootOrAnUnreachableMachineTouchesNothing) {
    ValueBuffer buffer;
    EXPECT_EQ(regGetValue("HKLM", key.path().c_str(), "v", buffer.data(), nullptr),
              REG_STATUS_INVALID_KEY);
    EXPECT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "v", buffer.data(),
                          unreachableMachine),
              REG_STATUS_NODE_UNREACHABLE);
    EXPECT_TRUE(buffer.untouched());
    EXPECT_EQ(regSetExpandString("HKEY_CURRENT_CONFIG", key.path().c_str(), "v", "x", nullptr),
              REG_STATUS_INVALID_KEY);
    EXPECT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "v", "x",
                                 unreachableMachine),
              REG_STATUS_NODE_UNREACHABLE);
    EXPECT_FALSE(keyExists(TestKey::root(), key.path()));
}

}  // namespace
