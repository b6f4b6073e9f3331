// The expandable string write, on the real registry of each target; the reads are in
// value_read_test.cpp.
#include <gtest/gtest.h>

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
    // An empty text is stored as one zero byte, not as a value of no bytes. "%PATH%;x" must come
    // back with its percent signs, because expansion is left to whoever reads the value.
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

TEST_P(ValueReadWrite, StringsOfAnyLengthUpToTheCapacityReadBackWhole) {
    // Lengths around what the conversion back keeps on the stack (512 units, the terminator
    // one of them), and one far beyond it.
    for (const size_t length : {510, 511, 512, 513, 520, 4000}) {
        SCOPED_TRACE("text of " + std::to_string(length) + " characters");
        std::string text;
        // The letters run from a to z and start over, so i = 27 gives 'b'. A piece lost or
        // repeated where the text crosses from one buffer to another then shows, which a text of
        // one repeated letter would hide.
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
        ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "v", text.c_str(),
                                     machine()),
                  REG_STATUS_OK);
        ValueBuffer buffer;
        ASSERT_EQ(regGetValue(TestKey::rootName, key.path().c_str(), "v", buffer.data(), machine()),
                  REG_STATUS_OK);
        // Building the string from the pointer stops at the first zero byte, so this comparison
        // checks the length and the terminator along with the letters.
        EXPECT_EQ(std::string(buffer.data()), text);
        EXPECT_TRUE(buffer.guardIntact());
    }
}

TEST_P(ValueReadWrite, AnEmptyValueNameWritesTheDefaultValue) {
    ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "", "abc", machine()),
              REG_STATUS_OK);
    // The record is not reset in this test, so the single write expected relies on nothing earlier
    // in the test having recorded one.
    const auto writes = duzFaultCallsOf(DUZ_RegSetValueExA);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].textNull);
    const RawValue value = readRawValue(TestKey::root(), key.path(), nullptr);
    ASSERT_EQ(value.result, ERROR_SUCCESS);
    EXPECT_EQ(value.bytes, textBytes("abc"));
}

TEST_P(ValueReadWrite, AWriteCreatesEveryMissingKeyOnThePath) {
    // None of the three levels exists yet, so the write has to create a and b on the way to c.
    const std::string path = key.below("a\\b\\c");
    ASSERT_EQ(regSetExpandString(TestKey::rootName, path.c_str(), "v", "x", machine()),
              REG_STATUS_OK);
    EXPECT_EQ(readRawValue(TestKey::root(), path, "v").bytes, textBytes("x"));
}

TEST_P(ValueReadWrite, AWriteOverAValueOfAnotherTypeLeavesAnExpandableString) {
    // The number has four bytes, as many as "abc" with its zero byte, so the size alone could not
    // show that the value was replaced; the type and the bytes do.
    setValue(TestKey::root(), key.path(), "v", REG_DWORD, {1, 2, 3, 4});
    ASSERT_EQ(regSetExpandString(TestKey::rootName, key.path().c_str(), "v", "abc", machine()),
              REG_STATUS_OK);
    const RawValue value = readRawValue(TestKey::root(), key.path(), "v");
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(value.bytes, textBytes("abc"));
}

}  // namespace
