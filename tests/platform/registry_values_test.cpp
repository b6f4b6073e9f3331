// Writing, reading and deleting values: types, bytes, sizes and names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "code_page.h"
#include "raw_registry.h"
#include "registry_conformance.h"
#include "registry_test.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// Writes go through the handle the base fixture holds open, while most checks read back by root
// and path, so a value counts as stored only when it can be found without the writing handle.
class RegistryValues : public OpenedKeyTest {
protected:
    // Passes the name on untouched, null included, because the default value test needs that. The
    // count is the size of the vector, so an empty one writes 0 bytes. The status is returned
    // rather than asserted, since some callers expect a refusal.
    LONG set(const char* name, DWORD type, const std::vector<BYTE>& bytes) {
        return os::RegSetValueExA(opened.handle, name, 0, type, bytes.data(),
                                  static_cast<DWORD>(bytes.size()));
    }
};

TEST_F(RegistryValues, EveryValueKeepsItsTypeAndBytes) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    // The sv suffix keeps zero bytes inside a literal and leaves out the literal's own terminator:
    // "a\0bc\0\0"sv is six bytes, two strings and the final empty one. The two number rows hold
    // 0x12345678 in opposite byte orders, and both must come back unswapped. The row of type
    // 1234567 shows that a type is stored as a plain number.
    const Case cases[] = {
        {"string", REG_SZ, textBytes("text")},
        {"expandable", REG_EXPAND_SZ, textBytes("%PATH%")},
        {"binary with zero bytes", REG_BINARY, bytesOf("\x01\x00\x02"sv)},
        {"number", REG_DWORD, bytesOf("\x78\x56\x34\x12"sv)},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, bytesOf("\x12\x34\x56\x78"sv)},
        {"multi-string", REG_MULTI_SZ, bytesOf("a\0bc\0\0"sv)},
        {"quad word", REG_QWORD, bytesOf("\x01\x02\x03\x04\x05\x06\x07\x08"sv)},
        {"no type", REG_NONE, bytesOf("\xff"sv)},
        {"empty binary", REG_BINARY, {}},
        {"type without a name", 1234567, bytesOf("\x80\x81\xfe"sv)},
        {"bytes above 127", REG_BINARY, bytesOf("\x80\x9f\xe9\xff"sv)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(set(c.name, c.type, c.bytes), ERROR_SUCCESS);
        const RawValue read = readRawValue(TestKey::root(), key.path(), c.name);
        EXPECT_EQ(read.result, ERROR_SUCCESS);
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

TEST_F(RegistryValues, AWriteReplacesTypeAndBytesOfAValueInAnyCase) {
    ASSERT_EQ(set("Name", REG_DWORD, bytesOf("\1\2\3\4"sv)), ERROR_SUCCESS);
    ASSERT_EQ(set("NAME", REG_EXPAND_SZ, textBytes("longer text")), ERROR_SUCCESS);
    const RawValue read = readRawValue(TestKey::root(), key.path(), "name");
    EXPECT_EQ(read.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(read.bytes, textBytes("longer text"));
    // The value keeps the name it was first written under, until it is deleted.
    const auto onlyName = [&] {
        char name[16] = {};
        DWORD size = sizeof name;
        EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        // The call before put the length of the name it found into size, 4 for "Name", so the full
        // capacity has to be set again.
        size = sizeof name;
        char next[16];
        // Index 1 lies past the end only if the write as "NAME" replaced the value; a second entry
        // would make this call succeed.
        EXPECT_EQ(os::RegEnumValueA(opened.handle, 1, next, &size, nullptr, nullptr, nullptr, nullptr),
                  ERROR_NO_MORE_ITEMS);
        return std::string(name);
    };
    EXPECT_EQ(onlyName(), "Name");
    // Deletion takes a third spelling. Only with the old value gone does the next write bring in
    // its own spelling, which is why onlyName() then gives "NAME".
    ASSERT_EQ(os::RegDeleteValueA(opened.handle, "nAmE"), ERROR_SUCCESS);
    ASSERT_EQ(set("NAME", REG_DWORD, bytesOf("\1\2\3\4"sv)), ERROR_SUCCESS);
    EXPECT_EQ(onlyName(), "NAME");
}

// Windows and Wine count the terminator of a string whose count left it out, when the byte
// behind the counted ones is zero.
TEST_F(RegistryValues, AStringCountedWithoutItsTerminatorIsStoredWithIt) {
    const BYTE text[] = "abc";
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY}) {
        SCOPED_TRACE(type);
        // The array is four bytes, 'a', 'b', 'c' and 0, and the count is 3. The byte behind the
        // counted ones is zero, so the three string types are stored as 4 bytes, while REG_BINARY
        // stays at 3.
        ASSERT_EQ(os::RegSetValueExA(opened.handle, "v", 0, type, text, 3), ERROR_SUCCESS);
        DWORD size = OUTPUT_SENTINEL;
        EXPECT_EQ(os::RegQueryValueExA(opened.handle, "v", nullptr, nullptr, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, type == REG_BINARY ? 3u : 4u);
    }
    // With a count of 0 nothing is added, so a REG_SZ value can be entirely empty, without even a
    // terminator.
    ASSERT_EQ(os::RegSetValueExA(opened.handle, "empty", 0, REG_SZ, text, 0), ERROR_SUCCESS);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "empty").bytes, std::vector<BYTE>{});
}

TEST_F(RegistryValues, NullDataIsAcceptedOnlyForNoBytes) {
    EXPECT_EQ(os::RegSetValueExA(opened.handle, "none", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    // A count that promises bytes a null pointer cannot supply gives ERROR_NOACCESS, and the read
    // below shows that the refused write left no value behind.
    EXPECT_EQ(os::RegSetValueExA(opened.handle, "four", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "four").result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, TheDefaultValueHasTheEmptyNameAndTheNullName) {
    DWORD type = OUTPUT_SENTINEL, size = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, nullptr, nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(set(nullptr, REG_SZ, textBytes("default")), ERROR_SUCCESS);
    // Each write is read back under the other form of the name, null then empty and empty then
    // null, so both must lead to one value.
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "").bytes, textBytes("default"));
    ASSERT_EQ(set("", REG_SZ, textBytes("again")), ERROR_SUCCESS);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), nullptr).bytes, textBytes("again"));
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), "").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, ""), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, AQueryReportsTheSizeAndRefusesABadCall) {
    ASSERT_EQ(set("v", REG_BINARY, bytesOf("12345678"sv)), ERROR_SUCCESS);

    DWORD type = OUTPUT_SENTINEL, size = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "v", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 8u);

    BYTE buffer[12];
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "v", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "v", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    size = sizeof buffer;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "v", &reserved, nullptr, buffer, &size),
              ERROR_INVALID_PARAMETER);
}

// Wine sets the type to REG_NONE, and a size asked for alone to 0, before it looks for the
// value; Windows leaves the type undefined.
TEST_F(RegistryValues, AMissingValueGivesFileNotFound) {
    DWORD type = OUTPUT_SENTINEL, size = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, "missing"), ERROR_FILE_NOT_FOUND);
}

// A query into a buffer writes the value only when it fits, and no byte past it; the size
// comes back as the value's, or as given when there is no value.
TEST_F(RegistryValues, AQueryIntoABufferWritesOnlyAValueThatFits) {
    ASSERT_EQ(set("v", REG_BINARY, bytesOf("12345678"sv)), ERROR_SUCCESS);
    const struct {
        const char* name;
        DWORD given;
        LONG result;
        DWORD type;
        DWORD size;
        std::string_view written;
    } cases[] = {
        {"v", 7, ERROR_MORE_DATA, REG_BINARY, 8, ""},
        {"v", 8, ERROR_SUCCESS, REG_BINARY, 8, "12345678"},
        {"missing", 4, ERROR_FILE_NOT_FOUND, REG_NONE, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " into " + std::to_string(c.given) + " bytes");
        std::vector<BYTE> buffer(12, GUARD_BYTE);
        DWORD type = OUTPUT_SENTINEL, size = c.given;
        EXPECT_EQ(
            os::RegQueryValueExA(opened.handle, c.name, nullptr, &type, buffer.data(), &size),
            c.result);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.size);
        std::vector<BYTE> expected = bytesOf(c.written);
        expected.resize(buffer.size(), GUARD_BYTE);
        EXPECT_EQ(buffer, expected);
    }
}

TEST_F(RegistryValues, ValueNamesHaveAtMost16383Characters) {
    const std::string longest(16383, 'v');
    const std::string tooLong(16384, 'v');
    ASSERT_EQ(set(longest.c_str(), REG_DWORD, bytesOf("\1\2\3\4"sv)), ERROR_SUCCESS);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), longest.c_str()).bytes,
              bytesOf("\1\2\3\4"sv));
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, longest.c_str()), ERROR_SUCCESS);
    // One character over the limit. The write calls this an invalid parameter, but the read and
    // the deletion only find no such value.
    EXPECT_EQ(set(tooLong.c_str(), REG_DWORD, bytesOf("\1\2\3\4"sv)), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(readRawValue(TestKey::root(), key.path(), tooLong.c_str()).result,
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, tooLong.c_str()), ERROR_FILE_NOT_FOUND);
    // Such a name names no value before the handle is looked at, even a handle that is not open.
    const HKEY notOpen = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234));
    DWORD tooLongSize = 0;
    EXPECT_EQ(os::RegQueryValueExA(notOpen, tooLong.c_str(), nullptr, nullptr, nullptr, &tooLongSize),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(os::RegDeleteValueA(notOpen, tooLong.c_str()), ERROR_FILE_NOT_FOUND);
    // Wine cannot convert a name of 32767 characters or more to UTF-16 at all.
    const std::string unconvertible(32767, 'v');
    DWORD size = 0;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, unconvertible.c_str(), nullptr, nullptr,
                                   nullptr, &size),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(os::RegDeleteValueA(opened.handle, unconvertible.c_str()), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, ValuesOfAnySizeKeepEveryByte) {
    for (size_t length : {size_t{4096}, size_t{4097}, size_t{1} << 20}) {
        SCOPED_TRACE(length);
        std::vector<BYTE> bytes(length);
        // i * 7 alone would repeat every 256 bytes, so i / 251 shifts the pattern: byte 0 is 0,
        // while byte 256 is 1792 + 1, which is 1 after the cast. A block stored in the wrong place
        // therefore tends to show.
        for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
        ASSERT_EQ(set("large", REG_BINARY, bytes), ERROR_SUCCESS);
        const RawValue read = readRawValue(TestKey::root(), key.path(), "large");
        EXPECT_EQ(read.result, ERROR_SUCCESS);
        EXPECT_TRUE(read.bytes == bytes);
    }
}

}  // namespace

namespace {

// Behind string data stored without its terminator, a read writes a zero byte when the buffer
// has room, and does not count it; other types get nothing.
TEST_F(RegistryValues, AReadEndsUnterminatedStringDataWhenThereIsRoom) {
    const char stored[] = "abcd";  // three bytes written, with a non-zero byte behind them
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY}) {
        SCOPED_TRACE("type " + std::to_string(type));
        ASSERT_EQ(os::RegSetValueExA(opened.handle, "v", 0, type,
                                     reinterpret_cast<const BYTE*>(stored), 3),
                  ERROR_SUCCESS);
        const bool text = type != REG_BINARY;
        // Capacity 3 holds the data exactly, 4 has room for just the zero byte, and 16 has more
        // room, of which still only one byte may be written.
        for (DWORD capacity : {3u, 4u, 16u}) {
            SCOPED_TRACE("capacity " + std::to_string(capacity));
            std::vector<BYTE> buffer(17, GUARD_BYTE);
            DWORD size = capacity;
            ASSERT_EQ(os::RegQueryValueExA(opened.handle, "v", nullptr, nullptr, buffer.data(), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(size, 3u);
            EXPECT_EQ(std::memcmp(buffer.data(), "abc", 3), 0);
            // Groups as (text && capacity > 3) ? 0 : GUARD_BYTE. REG_SZ gives 0 at capacity 4 and
            // the guard byte at 3; REG_BINARY keeps the guard byte at each capacity.
            EXPECT_EQ(buffer[3], text && capacity > 3 ? 0 : GUARD_BYTE);
            EXPECT_EQ(buffer[4], GUARD_BYTE);

            // A fresh buffer, because a zero left by the query would pass for one written by the
            // enumeration.
            std::vector<BYTE> enumerated(17, GUARD_BYTE);
            char name[8];
            DWORD nameSize = sizeof name;
            size = capacity;
            ASSERT_EQ(os::RegEnumValueA(opened.handle, 0, name, &nameSize, nullptr, nullptr,
                                        enumerated.data(), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(size, 3u);
            EXPECT_EQ(enumerated[3], text && capacity > 3 ? 0 : GUARD_BYTE);
        }
    }
}

// A handle whose key was deleted reports that before it looks at the path.
TEST_F(RegistryValues, ADeletedKeyIsReportedBeforeABadPath) {
    OpenedKey doomed;
    ASSERT_EQ(os::RegCreateKeyExA(opened.handle, "doomed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &doomed.handle, nullptr),
              ERROR_SUCCESS);
    // The deletion succeeds although doomed.handle is open. The handle then stands for a key that
    // is gone, the state the three calls below need.
    ASSERT_EQ(os::RegDeleteKeyA(opened.handle, "doomed"), ERROR_SUCCESS);
    HKEY result = outputSentinel<HKEY>();
    // The leading backslash is an error of its own, so getting ERROR_KEY_DELETED shows which check
    // comes first.
    EXPECT_EQ(os::RegOpenKeyExA(doomed.handle, "\\x", 0, KEY_READ, &result), ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegCreateKeyExA(doomed.handle, "\\x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &result, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegDeleteKeyA(doomed.handle, "\\x"), ERROR_KEY_DELETED);
}

// A string of the code page's own characters, read into buffers of every size up to and
// beyond three bytes a character: through RegQueryValueExA and RegEnumValueA it is written
// whole, or the call reports its size and leaves the buffer as it was, and the name of
// RegEnumValueA with it.
TEST_F(RegistryValues, AStringOfTheCodePageIsReadWholeOrNotAtAll) {
    const std::string& text = codePageText().bytes;
    ASSERT_EQ(set("v", REG_SZ, textBytes(text)), ERROR_SUCCESS);
    const DWORD length = static_cast<DWORD>(text.size() + 1);
    std::vector<BYTE> buffer(3 * length + 8);
    const auto untouchedFrom = [&](size_t start) {
        for (size_t i = start; i < buffer.size(); ++i)
            if (buffer[i] != GUARD_BYTE) return false;
        return true;
    };
    for (DWORD size = 0; size <= 3 * length + 1; ++size) {
        SCOPED_TRACE("a buffer of " + std::to_string(size) + " bytes");
        const bool fits = size >= length;
        const LONG expected = fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
        std::memset(buffer.data(), GUARD_BYTE, buffer.size());
        DWORD type = OUTPUT_SENTINEL, dataSize = size;
        EXPECT_EQ(
            os::RegQueryValueExA(opened.handle, "v", nullptr, &type, buffer.data(), &dataSize),
            expected);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(dataSize, length);
        if (fits) {
            EXPECT_EQ(std::memcmp(buffer.data(), text.c_str(), length), 0);
        }
        EXPECT_TRUE(untouchedFrom(fits ? length : 0));

        std::memset(buffer.data(), GUARD_BYTE, buffer.size());
        char name[4];
        std::memset(name, GUARD_CHAR, sizeof name);
        DWORD nameSize = sizeof name;
        dataSize = size;
        EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, name, &nameSize, nullptr, nullptr,
                                    buffer.data(), &dataSize),
                  expected);
        EXPECT_EQ(dataSize, length);
        if (fits) {
            EXPECT_EQ(std::memcmp(buffer.data(), text.c_str(), length), 0);
            EXPECT_STREQ(name, "v");
        } else {
            EXPECT_EQ(name[0], GUARD_CHAR);
        }
        EXPECT_TRUE(untouchedFrom(fits ? length : 0));
    }
}

// String data written through the wide function with a count that ends inside a unit reads
// back through the ANSI one unit by unit, the odd byte left out, with a zero behind it where
// there is room; other data reads back as written.
TEST_F(RegistryValues, WideStringDataReadsBackInWholeUnits) {
    // Zero bytes behind the counts, which the write reads to see whether a terminator follows.
    const BYTE written[] = {'a', 0, 'b', 0, 'c', 0, 0, 0, 0, 0};
    struct Case {
        DWORD type;
        DWORD count;        // of written's bytes
        std::string read;   // what the ANSI query gives, the zero behind it included
        DWORD size;         // and the size it reports
    };
    const Case cases[] = {
        {REG_SZ, 1, "", 0},           {REG_SZ, 3, "a\0"s, 1},
        {REG_SZ, 5, "ab\0"s, 2},      {REG_SZ, 7, "abc\0"s, 4},
        {REG_MULTI_SZ, 5, "ab\0"s, 2}, {REG_BINARY, 5, "a\0b\0c"s, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.count) + " bytes");
        ASSERT_EQ(os::RegSetValueExW(opened.handle, reinterpret_cast<LPCWSTR>(u"w"), 0, c.type,
                                     written, c.count),
                  ERROR_SUCCESS);
        BYTE buffer[16];
        std::memset(buffer, GUARD_BYTE, sizeof buffer);
        DWORD size = sizeof buffer;
        EXPECT_EQ(os::RegQueryValueExA(opened.handle, "w", nullptr, nullptr, buffer, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), c.read.size()), c.read);
        EXPECT_EQ(buffer[c.read.size()], GUARD_BYTE);
    }
}

}  // namespace
