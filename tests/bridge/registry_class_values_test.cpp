// The Registry class's value methods through the fake JVM: every type written and read back
// byte for byte, whatever its size; names and text beyond the ANSI code page; the typed read's
// check.
#include <algorithm>

#include "registry_class_test.h"

namespace {

class RegistryClassValuesTest : public RegistryClassTest {};

Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

TEST_F(RegistryClassValuesTest, EveryValueReadsBackAsWritten) {
    const struct {
        const char* name;
        jint type;
        Bytes data;
    } cases[] = {
        {"text", REG_SZ, utf16Bytes(u"Gr\u00FC\u00DFe \u2603 \U0001D11E \u9375")},
        {"expandable text", REG_EXPAND_SZ, utf16Bytes(u"%TEMP%\\app")},
        {"empty text", REG_SZ, utf16Bytes(u"")},
        // String data exactly as given: no terminator, an odd count, a lone surrogate.
        {"text without terminator", REG_SZ, utf16Bytes(u"abc", false)},
        {"text of an odd count", REG_SZ, {0x41, 0x00, 0x42}},
        {"one byte of text", REG_EXPAND_SZ, {0x41}},
        {"lone surrogate", REG_SZ, utf16Bytes(std::u16string{char16_t{0xD800}})},
        {"strings", REG_MULTI_SZ, utf16Bytes(std::u16string(u"one\0\u0442\u0432\u0430\0\0", 9), false)},
        {"number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
        {"quad word", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"no bytes", REG_BINARY, {}},
        {"4097 bytes", REG_BINARY, pattern(4097)},
        {"100000 bytes of text", REG_SZ, pattern(100000)},
        {"a million bytes", REG_BINARY, pattern(1000000)},
        {"a type of the caller's", 0x12345, {9, 8, 7}},
        {"no type", REG_NONE, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string name = utf16(c.name);
        setValue(keyPath(), name, c.data, c.type);
        EXPECT_NOTHING_THROWN(*last);
        const std::optional<Bytes> read = getValue(keyPath(), name);
        EXPECT_NOTHING_THROWN(*last);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), c.data.size());
        EXPECT_TRUE(*read == c.data);
        EXPECT_EQ(valueType(keyPath(), name), c.type);
        EXPECT_TRUE(valueExists(keyPath(), name));
        EXPECT_NOTHING_THROWN(*last);
    }
}

TEST_F(RegistryClassValuesTest, ValueNamesAreListedAndDeleted) {
    const std::u16string names[] = {u"", u"plain", u"\u5024\u306E\u540D\u524D",
                                    u"\U0001F3B5 \u0417\u043D\u0430\u0447",
                                    std::u16string(16383, u'n')};
    for (const std::u16string& name : names) setValue(keyPath(), name, {1, 2}, REG_BINARY);
    EXPECT_NOTHING_THROWN(*last);
    std::vector<std::u16string> listed = valueNames(keyPath());
    EXPECT_NOTHING_THROWN(*last);
    EXPECT_EQ(listed.size(), std::size(names));
    for (const std::u16string& name : names) {
        SCOPED_TRACE(testing::Message() << "name of " << name.size() << " units");
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), name) != listed.end());
        deleteValue(keyPath(), name);
        EXPECT_NOTHING_THROWN(*last);
        EXPECT_FALSE(valueExists(keyPath(), name));
        EXPECT_NOTHING_THROWN(*last);
    }
    EXPECT_TRUE(valueNames(keyPath()).empty());
}

// A typed read takes only the types, and the size, that it asks for.
TEST_F(RegistryClassValuesTest, ATypedReadOfAnotherTypeOrSizeIsAMismatch) {
    setValue(keyPath(), u"text", utf16Bytes(u"5"), REG_SZ);
    setValue(keyPath(), u"short", {5, 0}, REG_DWORD);
    setValue(keyPath(), u"number", {5, 0, 0, 0}, REG_DWORD);
    const struct {
        const char* name;
        std::u16string value;
        jint types, size;
        bool matches;
    } cases[] = {
        {"number as a number", u"number", 1 << REG_DWORD, 4, true},
        {"text as a number", u"text", 1 << REG_DWORD, 4, false},
        {"number as text", u"number", (1 << REG_SZ) | (1 << REG_EXPAND_SZ), -1, false},
        {"two bytes as a number", u"short", 1 << REG_DWORD, 4, false},
        {"number as a quad word", u"number", 1 << REG_QWORD, 8, false},
        {"text as text or expandable text", u"text", (1 << REG_SZ) | (1 << REG_EXPAND_SZ), -1, true},
        {"anything as bytes", u"short", -1, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> read = getValue(keyPath(), c.value, c.types, c.size);
        EXPECT_EQ(read.has_value(), c.matches);
        if (c.matches) {
            EXPECT_NOTHING_THROWN(*last);
            continue;
        }
        const RegistryFailure thrown = failure();
        EXPECT_EQ(thrown.status, 1629);
        EXPECT_TRUE(thrown.statusName.text == u"TypeMismatch");
        EXPECT_TRUE(thrown.valueName == (JavaText{false, c.value}));
    }
}

}  // namespace
