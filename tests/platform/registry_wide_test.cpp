// The wide registry functions: names and string data cross in UTF-16 whatever the ANSI code
// page, the ANSI functions see the same registry converted at their boundary, and sizes and
// buffers behave as Wine's do. Names and text lie outside every ANSI code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry_conformance.h"

namespace {

// Lends the string's own zero-terminated buffer and copies nothing, so the pointer lasts only as
// long as the string, unchanged. A temporary is fine as a call argument, as in wide(u"plain"),
// because it lives until the end of the full expression; storing the pointer from one would leave
// it dangling.
LPCWSTR wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

// Copies exactly count units and does not stop at a zero. Callers use this to check terminators
// too, by passing the reported length plus one.
std::u16string fromWide(const WCHAR* units, size_t count) {
    return std::u16string(reinterpret_cast<const char16_t*>(units), count);
}

// The text in the ANSI code page, as WideCharToMultiByte gives it.
std::string ansi(const std::u16string& text) {
    // The explicit length leaves the terminator out of the conversion, so the result has none and
    // callers that need one add it themselves.
    const int length = static_cast<int>(text.size());
    // This call has no output buffer and only measures; the second one fills a string of exactly
    // that size. With null for the last two arguments, characters the code page lacks are replaced
    // by its default character without any report.
    const int n = os::WideCharToMultiByte(CP_ACP, 0, wide(text), length, nullptr, 0, nullptr,
                                          nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    os::WideCharToMultiByte(CP_ACP, 0, wide(text), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// Outside every ANSI code page: Cyrillic, CJK, a character beyond the BMP as its surrogates.
const std::u16string kKeyName = u"Wide\u0416\u65e5\U0001F600";
// Four units: é exists in many Western code pages, the CJK and Cyrillic letters do not, so a
// conversion may keep one part of the name and lose another.
const std::u16string kValueName = u"V\u00e9\u4e2d\u0436";
// Nine UTF-16 units for eight characters, since the last character takes two surrogates. Sizes in
// these tests count units or bytes, not characters.
const std::u16string kText = u"\u041f\u0440\u0438 \u65e5\u672c \U0001F600";

// Tests enumerate from index 0 and count subkeys and values, so they depend on the opened key
// being empty when a test begins.
class RegistryWide : public OpenedKeyTest {
protected:
    // The key below the test's key, created through RegCreateKeyExW.
    void createWideKey(const std::u16string& name, OpenedKey* created,
                       const std::u16string& keyClass = u"") {
        // The sentinel is not a disposition, so a call that succeeds without writing this output
        // still fails the check below.
        DWORD disposition = OUTPUT_SENTINEL;
        // RegCreateKeyExW takes the class as a pointer to non-const units, hence the mutable copy.
        // The default argument passes an empty string, not null.
        std::u16string classText = keyClass;
        // A failed ASSERT returns from this helper only, and the calling test goes on with a
        // handle that was not opened. ASSERT macros also require the helper to return void.
        ASSERT_EQ(os::RegCreateKeyExW(opened.handle, wide(name), 0,
                                      reinterpret_cast<LPWSTR>(classText.data()), 0,
                                      KEY_ALL_ACCESS, nullptr, &created->handle, &disposition),
                  ERROR_SUCCESS);
        // An existing key would also be opened with ERROR_SUCCESS; only the disposition shows that
        // the key is new.
        EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    }
};

TEST_F(RegistryWide, NamesAndTextReadBackAsWritten) {
    OpenedKey created;
    createWideKey(kKeyName, &created);
    const std::vector<BYTE> data = utf16Bytes(kText);
    ASSERT_EQ(os::RegSetValueExW(created.handle, wide(kValueName), 0, REG_SZ, data.data(),
                                 static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    // Widens the path one char at a time, which is right only while the path is ASCII. The value
    // is then read from the root by its full path, not through the handle that wrote it.
    const std::u16string path = std::u16string(key.path().begin(), key.path().end()) + u"\\" +
                                kKeyName;
    EXPECT_EQ(describe(readWideValue(TestKey::root(), path, kValueName)),
              describe(storedValue(REG_SZ, data)));

    WCHAR name[64];
    // The size counts units, not bytes, and comes back without the terminator: 8 for kKeyName, its
    // surrogate pair counting as two.
    DWORD nameSize = 64;
    ASSERT_EQ(os::RegEnumKeyExW(opened.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(fromWide(name, nameSize), kKeyName);
    // The size is both input and output. After the key name it holds 8, so it has to be set to the
    // array's size again before the next call.
    nameSize = 64;
    DWORD type = OUTPUT_SENTINEL;
    ASSERT_EQ(os::RegEnumValueW(created.handle, 0, name, &nameSize, nullptr, &type, nullptr,
                                nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(fromWide(name, nameSize), kValueName);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    created.close();
    // The key still holds a value here; RegDeleteKeyW refuses a key with subkeys, not one with
    // values. The second deletion shows that the name is really gone.
    EXPECT_EQ(os::RegDeleteKeyW(opened.handle, wide(kKeyName)), ERROR_SUCCESS);
    EXPECT_EQ(os::RegDeleteKeyW(opened.handle, wide(kKeyName)), ERROR_FILE_NOT_FOUND);
}

// The ANSI functions read the same key and text, converted to the code page.
TEST_F(RegistryWide, AnsiFunctionsReadWideTextConverted) {
    const std::vector<BYTE> data = utf16Bytes(kText);
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(kValueName), 0, REG_EXPAND_SZ, data.data(),
                                 static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(u"plain"), 0, REG_SZ, data.data(),
                                 static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    // Adding a char keeps the zero in the string, so the comparisons below cover the terminator.
    // With UTF-8 as the code page this is 18 bytes plus one, 19, where the UTF-16 form takes 20.
    const std::string expected = ansi(kText) + '\0';
    char name[64];
    DWORD nameSize = sizeof name;
    BYTE read[64];
    DWORD size = sizeof read;
    DWORD type = OUTPUT_SENTINEL;
    // Index 1 is expected to be kValueName, although it was written first and 'V' (0x56) is below
    // 'p' (0x70). That fits an order by name without regard to case, not one by time of writing or
    // by raw unit. Renaming either value can change the index.
    ASSERT_EQ(os::RegEnumValueA(opened.handle, 1, name, &nameSize, nullptr, &type, read, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, nameSize), ansi(kValueName));
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), size), expected);
    // The name read back names another value where the code page lacks its characters; a
    // query for the size alone counts the converted bytes.
    WCHAR back[64];
    // A length of -1 converts up to and including the terminator, so units is one more than the
    // name's length. The test for a positive count keeps a failed conversion, which gives 0, from
    // wrapping around in the cast.
    const int units = os::MultiByteToWideChar(CP_ACP, 0, name, -1, back, 64);
    // True when the name survives the round trip, as in UTF-8. In code page 1252 the CJK and
    // Cyrillic letters are replaced, the name read back matches no value, and the query has to
    // fail; the test holds for both.
    const bool same = fromWide(back, static_cast<size_t>(units > 0 ? units - 1 : 0)) == kValueName;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, name, nullptr, nullptr, nullptr, nullptr),
              same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    size = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExA(opened.handle, "plain", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, static_cast<DWORD>(expected.size()));
}

// And what the ANSI functions write, the wide ones read in UTF-16.
TEST_F(RegistryWide, WideFunctionsReadAnsiTextConverted) {
    const std::u16string text = u"plain \u00e9";  // in every code page but those without é
    // If the code page lacks é, these bytes already hold a substitute. The expected text is
    // therefore made by converting them back, not taken from text.
    const std::string bytes = ansi(text);
    ASSERT_EQ(os::RegSetValueExA(opened.handle, "a", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(bytes.c_str()),
                                 static_cast<DWORD>(bytes.size() + 1)),
              ERROR_SUCCESS);
    WCHAR back[32];
    const int units = os::MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, back, 32);
    ASSERT_GT(units, 0);
    BYTE read[64];
    DWORD size = sizeof read;
    DWORD type = OUTPUT_SENTINEL;
    const std::u16string name = u"a";
    ASSERT_EQ(os::RegQueryValueExW(opened.handle, wide(name), nullptr, &type, read, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The converted terminator is counted: seven characters and a zero are 8 units, or 16 bytes.
    EXPECT_EQ(size, static_cast<DWORD>(units) * 2);
    EXPECT_EQ(fromWide(reinterpret_cast<WCHAR*>(read), size / 2),
              fromWide(back, static_cast<size_t>(units)));
}

// A name that does not fit writes nothing and keeps the size given; the size counts the
// terminator on the way in and leaves it out on the way out.
TEST_F(RegistryWide, EnumeratedNamesFitWithTheirTerminator) {
    OpenedKey created;
    // The subkey and the value both get names of three units, so one set of expectations serves
    // both enumerations in the loop.
    createWideKey(u"abc", &created, u"classy");
    const DWORD one = 1;
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(u"xyz"), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    // Three units hold the name but not its terminator and must fail; four are the exact fit. Nine
    // leaves room to spare within the array of ten.
    for (const DWORD room : {0u, 1u, 3u, 4u, 9u}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " units");
        const bool fits = room > 3;
        WCHAR name[10];
        std::fill(std::begin(name), std::end(name), static_cast<WCHAR>(GUARD_UNIT));
        DWORD nameSize = room;
        EXPECT_EQ(os::RegEnumKeyExW(opened.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                    nullptr),
                  fits ? ERROR_SUCCESS : ERROR_MORE_DATA);
        EXPECT_EQ(nameSize, fits ? 3u : room);
        // The explicit length of 4 keeps the zero in the expected string, which a plain literal
        // would lose. On failure all four units must still be guards, so a partly copied name is
        // caught.
        EXPECT_EQ(fromWide(name, 4), fits ? std::u16string(u"abc\0", 4)
                                          : std::u16string(4, static_cast<char16_t>(GUARD_UNIT)));
        std::fill(std::begin(name), std::end(name), static_cast<WCHAR>(GUARD_UNIT));
        nameSize = room;
        DWORD type = OUTPUT_SENTINEL, size = OUTPUT_SENTINEL;
        EXPECT_EQ(os::RegEnumValueW(opened.handle, 0, name, &nameSize, nullptr, &type, nullptr,
                                    &size),
                  fits ? ERROR_SUCCESS : ERROR_MORE_DATA);
        EXPECT_EQ(nameSize, fits ? 3u : room);
        EXPECT_EQ(fromWide(name, 4), fits ? std::u16string(u"xyz\0", 4)
                                          : std::u16string(4, static_cast<char16_t>(GUARD_UNIT)));
        // Type and data size are delivered even when the name did not fit and the call returned
        // ERROR_MORE_DATA.
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(size, 4u);
    }
    WCHAR name[10], keyClass[10];
    DWORD nameSize = 10, classSize = 10;
    ASSERT_EQ(os::RegEnumKeyExW(opened.handle, 0, name, &nameSize, nullptr, keyClass, &classSize,
                                nullptr),
              ERROR_SUCCESS);
    // The class length also comes back without its terminator, 6 here, so one more unit is
    // compared to see the zero.
    EXPECT_EQ(fromWide(keyClass, classSize + 1), std::u16string(u"classy\0", 7));
}

TEST_F(RegistryWide, StringDataGetsItsTerminatorWhenThereIsRoom) {
    // Two units without a terminator, and a unit after them that is not one either.
    const BYTE data[] = {'a', 0, 'b', 0, 'c', 0};
    const std::u16string name = u"s";
    // Only four of the six bytes are counted. The unit behind them is 'c', so the write finds no
    // terminator to include and four bytes are stored.
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(name), 0, REG_SZ, data, 4), ERROR_SUCCESS);
    // Four bytes hold just the data, and five leave one spare byte, too little for a two-byte
    // zero. From six on the terminator is written.
    for (const DWORD room : {4u, 5u, 6u, 8u}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        BYTE read[8];
        std::fill(std::begin(read), std::end(read), GUARD_BYTE);
        DWORD size = room;
        ASSERT_EQ(os::RegQueryValueExW(opened.handle, wide(name), nullptr, nullptr, read, &size),
                  ERROR_SUCCESS);
        // The added terminator is not part of the stored value, so the size stays 4 however much
        // room there is.
        EXPECT_EQ(size, 4u);
        const bool terminated = room >= 6;
        // With room for five bytes, byte 4 must keep its guard: half a terminator is never
        // written.
        EXPECT_EQ(read[4], terminated ? 0 : GUARD_BYTE);
        EXPECT_EQ(read[5], terminated ? 0 : GUARD_BYTE);
    }
    BYTE read[8];
    DWORD size = 3;
    EXPECT_EQ(os::RegQueryValueExW(opened.handle, wide(name), nullptr, nullptr, read, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    // A count that leaves out the terminator right behind the text gets it counted.
    const BYTE counted[] = {'a', 0, 'b', 0, 0, 0};
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(name), 0, REG_SZ, counted, 4),
              ERROR_SUCCESS);
    size = sizeof read;
    ASSERT_EQ(os::RegQueryValueExW(opened.handle, wide(name), nullptr, nullptr, read, &size),
              ERROR_SUCCESS);
    // The four counted bytes and the zero unit found behind them make six.
    EXPECT_EQ(size, 6u);
}

TEST_F(RegistryWide, KeyInformationCountsInCharacters) {
    OpenedKey first, second;
    createWideKey(u"short", &first, u"c");
    createWideKey(u"longer-name", &second, u"a-class");
    const std::vector<BYTE> data = utf16Bytes(kText);
    ASSERT_EQ(os::RegSetValueExW(opened.handle, wide(kValueName), 0, REG_SZ, data.data(),
                                 static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    DWORD subkeys = OUTPUT_SENTINEL, longestSubkey = OUTPUT_SENTINEL,
          longestClass = OUTPUT_SENTINEL, values = OUTPUT_SENTINEL,
          longestValueName = OUTPUT_SENTINEL, longestData = OUTPUT_SENTINEL;
    ASSERT_EQ(os::RegQueryInfoKeyW(opened.handle, nullptr, nullptr, nullptr, &subkeys,
                                   &longestSubkey, &longestClass, &values, &longestValueName,
                                   &longestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // The longest name and class are "longer-name" with 11 units and "a-class" with 7, both
    // without terminators.
    EXPECT_EQ(longestSubkey, 11u);
    EXPECT_EQ(longestClass, 7u);
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(longestValueName, static_cast<DWORD>(kValueName.size()));
    // Unlike the name lengths, the longest data is given in bytes.
    EXPECT_EQ(longestData, static_cast<DWORD>(data.size()));

    WCHAR keyClass[8];
    DWORD classSize = 8;
    ASSERT_EQ(os::RegQueryInfoKeyW(second.handle, keyClass, &classSize, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(fromWide(keyClass, classSize + 1), std::u16string(u"a-class\0", 8));
    // Seven units hold "a-class" but not its terminator. This function then answers
    // ERROR_INSUFFICIENT_BUFFER, where the enumerations answer ERROR_MORE_DATA.
    classSize = 7;
    EXPECT_EQ(os::RegQueryInfoKeyW(second.handle, keyClass, &classSize, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(classSize, 7u);
}

// What the wide functions leave in their outputs when there is nothing to give.
TEST_F(RegistryWide, FailedCallsReportAsWineDoes) {
    const std::u16string missing = u"missing";
    DWORD type = OUTPUT_SENTINEL, size = OUTPUT_SENTINEL;
    EXPECT_EQ(os::RegQueryValueExW(opened.handle, wide(missing), nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // The type is left alone, whereas RegQueryValueExA sets it to REG_NONE for a missing value. A
    // size asked for without a buffer becomes 0; with a buffer, as below, it keeps the value
    // given.
    EXPECT_EQ(type, OUTPUT_SENTINEL);
    EXPECT_EQ(size, 0u);
    BYTE data[4];
    type = OUTPUT_SENTINEL;
    size = sizeof data;
    EXPECT_EQ(os::RegQueryValueExW(opened.handle, wide(missing), nullptr, &type, data, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, OUTPUT_SENTINEL);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(os::RegDeleteValueW(opened.handle, wide(missing)), ERROR_FILE_NOT_FOUND);
    OpenedKey absent;
    EXPECT_EQ(os::RegOpenKeyExW(opened.handle, wide(missing), 0, KEY_READ, &absent.handle),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(absent.handle, nullptr);
    WCHAR name[8];
    DWORD nameSize = 8;
    EXPECT_EQ(os::RegEnumKeyExW(opened.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(os::RegEnumValueW(opened.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_NO_MORE_ITEMS);
    // The key has no values, so a lookup would end in ERROR_NO_MORE_ITEMS. This result shows that
    // the null name is refused first.
    EXPECT_EQ(os::RegEnumValueW(opened.handle, 0, nullptr, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    EXPECT_EQ(os::RegEnumKeyExW(opened.handle, 0, name, &nameSize, &reserved, nullptr, nullptr,
                                nullptr),
              ERROR_INVALID_PARAMETER);
    // The value is missing as well, but the non-null reserved argument is reported ahead of that.
    EXPECT_EQ(os::RegQueryValueExW(opened.handle, wide(missing), &reserved, nullptr, nullptr,
                                   nullptr),
              ERROR_INVALID_PARAMETER);
    // A class buffer without a size pointer gives no way to tell its length, so the call is
    // refused.
    EXPECT_EQ(os::RegQueryInfoKeyW(opened.handle, name, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(os::RegDeleteKeyW(opened.handle, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(os::RegQueryInfoKeyW(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

// A handle whose key was deleted gives 1018 to every wide function but closing.
TEST_F(RegistryWide, ADeletedKeysHandleGivesKeyDeleted) {
    OpenedKey created;
    createWideKey(u"doomed", &created);
    // The deletion succeeds while created is still open; that handle now refers to a key that no
    // longer has a name, which the calls below rely on.
    ASSERT_EQ(os::RegDeleteKeyW(opened.handle, wide(u"doomed")), ERROR_SUCCESS);
    const DWORD one = 1;
    EXPECT_EQ(os::RegSetValueExW(created.handle, wide(u"v"), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegQueryValueExW(created.handle, wide(u"v"), nullptr, nullptr, nullptr,
                                   nullptr),
              ERROR_KEY_DELETED);
    WCHAR name[8];
    DWORD nameSize = 8;
    EXPECT_EQ(os::RegEnumKeyExW(created.handle, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(os::RegQueryInfoKeyW(created.handle, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    OpenedKey below;
    // Creating a subkey must fail too, and must not bring the deleted parent back.
    EXPECT_EQ(os::RegCreateKeyExW(created.handle, wide(u"below"), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &below.handle, nullptr),
              ERROR_KEY_DELETED);
}

}  // namespace
