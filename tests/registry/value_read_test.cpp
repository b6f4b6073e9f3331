// The two value reads, regGetValue and regGetValueOfKind, over one table of cases: regGetValue is
// regGetValueOfKind without its kind, byte count and expandable flag, so each case is checked
// for both, and for regGetValueOfKind also its outputs. On the real registry of each target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "raw_registry.h"
#include "registry_lib.h"
#include "registry_test.h"
#include "value_buffer.h"
#include "value_read.h"

using namespace std::string_view_literals;

namespace {

struct Reader {
    const char* name;
    bool hasOutputs;  // the kind, the byte count and the expandable flag
    void (*read)(const char* root, const std::string& path, const char* name,
                 const char* machine, ValueRead* read);
};

const Reader READERS[] = {
    {"regGetValue", false,
     [](const char* root, const std::string& path, const char* name, const char* machine,
        ValueRead* r) {
         r->status = regGetValue(root, path.c_str(), name, r->buffer.data(), machine);
     }},
    {"regGetValueOfKind", true,
     [](const char* root, const std::string& path, const char* name, const char* machine,
        ValueRead* r) {
         r->status = regGetValueOfKind(root, path.c_str(), name, r->buffer.data(), &r->kind,
                                       &r->byteCount, &r->expandable, machine);
     }},
};

// Reads the value below the test's root with each routine, and calls check with each result.
template <typename Check>
void forEachReader(const std::string& path, const char* name, const char* machine,
                   Check check) {
    for (const Reader& reader : READERS) {
        SCOPED_TRACE(reader.name);
        ValueRead read;
        reader.read(TestKey::rootName, path, name, machine, &read);
        check(reader, read);
    }
}

// The outputs as a failed read leaves them: count and flag zero, the kind untouched.
void expectOutputsCleared(const ValueRead& read) {
    EXPECT_EQ(read.byteCount, 0u);
    EXPECT_EQ(read.expandable, 0);
    EXPECT_EQ(read.kind, SIGNED_OUTPUT_SENTINEL);
}

void expectOutputsUntouched(const ValueRead& read) {
    EXPECT_EQ(read.kind, SIGNED_OUTPUT_SENTINEL);
    EXPECT_EQ(read.byteCount, OUTPUT_SENTINEL);
    EXPECT_EQ(read.expandable, SIGNED_OUTPUT_SENTINEL);
}

using ValueReads = RegistryMachineTest;
DUZ_INSTANTIATE_MACHINE_CASES(ValueReads);

// Every type is read with its bytes and zero bytes behind them (so a zero byte behind all but
// numbers and multi-strings), and read as its kind.
TEST_P(ValueReads, EveryTypeIsReadWithItsBytesAndKind) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        ValueKind kind;
        int32_t expandable;
    };
    const Case cases[] = {
        {"REG_SZ", REG_SZ, textBytes("abc"), VALUE_KIND_STRING, 0},
        {"REG_EXPAND_SZ", REG_EXPAND_SZ, textBytes("%x%"), VALUE_KIND_STRING, 1},
        {"REG_DWORD", REG_DWORD, {0x04, 0x03, 0x02, 0x01}, VALUE_KIND_NUMBER, 0},
        {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN, {1, 2, 3, 4}, VALUE_KIND_NUMBER, 0},
        {"REG_QWORD", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, VALUE_KIND_STRING, 0},
        {"REG_BINARY", REG_BINARY, {0xff, 0x01, 0x7f}, VALUE_KIND_STRING, 0},
        {"REG_BINARY with a zero byte inside", REG_BINARY, {0xff, 0x00, 0x7f}, VALUE_KIND_STRING,
         0},
        {"REG_NONE", REG_NONE, {0x41, 0x42}, VALUE_KIND_STRING, 0},
        {"REG_NONE of one byte", REG_NONE, {0x41}, VALUE_KIND_STRING, 0},
        {"REG_MULTI_SZ", REG_MULTI_SZ, bytesOf("a\0bc\0\0"sv), VALUE_KIND_MULTI_STRING, 0},
        {"a type the registry does not name", 0x1234, {9, 9}, VALUE_KIND_STRING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(TestKey::root(), key.path(), "v", c.type, c.bytes);
        forEachReader(key.path(), "v", machine(), [&](const Reader& reader, const ValueRead& read) {
            ASSERT_EQ(read.status, REG_STATUS_OK);
            EXPECT_EQ(read.buffer.prefix(c.bytes.size()),
                      std::string(c.bytes.begin(), c.bytes.end()));
            EXPECT_TRUE(read.buffer.zeroFrom(c.bytes.size()));
            EXPECT_TRUE(read.buffer.guardIntact());
            if (!reader.hasOutputs) return;
            EXPECT_EQ(read.kind, c.kind);
            EXPECT_EQ(read.expandable, c.expandable);
            EXPECT_EQ(read.byteCount, c.bytes.size());
        });
    }
}

TEST_P(ValueReads, ANumberIsReadInThePlatformsByteOrder) {
    const DWORD number = 0x01020304;
    std::vector<BYTE> bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    setValue(TestKey::root(), key.path(), "n", REG_DWORD, bytes);
    forEachReader(key.path(), "n", machine(), [&](const Reader&, const ValueRead& read) {
        ASSERT_EQ(read.status, REG_STATUS_OK);
        DWORD value = 0;
        std::memcpy(&value, read.buffer.data(), sizeof value);
        EXPECT_EQ(value, number);
    });
}

// A string value is written with its terminator: for string types without one, Windows and
// Wine count one more byte when the byte behind the data happens to be zero.
std::vector<BYTE> valueOfSize(DWORD type, size_t size) {
    std::vector<BYTE> bytes(size, 'x');
    if (type == REG_SZ) bytes.back() = 0;
    return bytes;
}

TEST_P(ValueReads, AValueOfTheWholeCapacityKeepsAZeroByteInsideTheBuffer) {
    for (const DWORD type : {DWORD{REG_SZ}, DWORD{REG_BINARY}}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const std::vector<BYTE> bytes = valueOfSize(type, REG_VALUE_CAPACITY);
        setValue(TestKey::root(), key.path(), "v", type, bytes);
        forEachReader(key.path(), "v", machine(), [&](const Reader& reader, const ValueRead& read) {
            ASSERT_EQ(read.status, REG_STATUS_OK);
            EXPECT_EQ(read.buffer.prefix(REG_VALUE_CAPACITY),
                      std::string(bytes.begin(), bytes.end()));
            EXPECT_EQ(read.buffer.data()[REG_VALUE_CAPACITY], '\0');
            EXPECT_TRUE(read.buffer.guardIntact());
            if (reader.hasOutputs) {
                EXPECT_EQ(read.byteCount, REG_VALUE_CAPACITY);
            }
        });
    }
}

TEST_P(ValueReads, AValueLargerThanTheCapacityGives5AndEveryHandleIsClosed) {
    // Strings that end in two zero bytes leave no target a terminator of its own to count on
    // top; one that ends in one zero byte is counted as it is.
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> twoZeros(REG_VALUE_CAPACITY + 1, 'x');
    twoZeros[REG_VALUE_CAPACITY - 1] = twoZeros[REG_VALUE_CAPACITY] = 0;
    const Case cases[] = {
        {"REG_SZ ending in its zero byte", REG_SZ, valueOfSize(REG_SZ, REG_VALUE_CAPACITY + 1)},
        {"REG_SZ ending in two zero bytes", REG_SZ, twoZeros},
        {"REG_BINARY", REG_BINARY, valueOfSize(REG_BINARY, REG_VALUE_CAPACITY + 1)},
        {"REG_MULTI_SZ", REG_MULTI_SZ, twoZeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(TestKey::root(), key.path(), "v", c.type, c.bytes);
        const HeldCounts before = heldNow();
        forEachReader(key.path(), "v", machine(), [&](const Reader& reader, const ValueRead& read) {
            EXPECT_EQ(read.status, 5);
            EXPECT_TRUE(read.buffer.guardIntact());
            expectHeldAsBefore(__FILE__, __LINE__, before, heldNow());
            if (reader.hasOutputs) expectOutputsCleared(read);
        });
    }
}

TEST_P(ValueReads, AnEmptyValueNameReadsTheDefaultValue) {
    setValue(TestKey::root(), key.path(), "", REG_SZ, textBytes("dflt"));
    forEachReader(key.path(), "", machine(), [&](const Reader& reader, const ValueRead& read) {
        ASSERT_EQ(read.status, REG_STATUS_OK);
        EXPECT_STREQ(read.buffer.data(), "dflt");
        if (reader.hasOutputs) {
            EXPECT_EQ(read.byteCount, 5u);
        }
    });
}

// A missing value gives the Windows code unmapped and a zero-filled buffer; a missing key its
// status and nothing written.
TEST_P(ValueReads, AMissingValueGivesTheWindowsCodeAndAMissingKeyItsStatus) {
    createKey(TestKey::root(), key.path());
    forEachReader(key.path(), "none", machine(), [&](const Reader& reader, const ValueRead& read) {
        SCOPED_TRACE("missing value");
        EXPECT_EQ(read.status, ERROR_FILE_NOT_FOUND);
        EXPECT_TRUE(read.buffer.zeroFrom(0));
        EXPECT_TRUE(read.buffer.guardIntact());
        if (reader.hasOutputs) expectOutputsCleared(read);
    });
    forEachReader(key.below("none"), "v", machine(),
                  [&](const Reader& reader, const ValueRead& read) {
                      SCOPED_TRACE("missing key");
                      EXPECT_EQ(read.status, REG_STATUS_KEY_NOT_FOUND);
                      EXPECT_TRUE(read.buffer.untouched());
                      if (reader.hasOutputs) expectOutputsUntouched(read);
                  });
}

}  // namespace
