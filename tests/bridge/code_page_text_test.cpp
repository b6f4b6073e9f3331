// Text of the ANSI code page's own through the bridge, in whichever code page the run is in:
// values round trip exactly, the value limit counts bytes, bytes that are not valid in the code
// page are converted within the buffer, characters the code page lacks become what its
// conversion makes of them, and paths of the code page's own characters are found. What each
// case must give comes from the code page's own conversion (the oracle in code_page.h).
#include <string>
#include <vector>

#include "bridge_test.h"
#include "code_page.h"
#include "raw_registry.h"
#include "test_key.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class CodePageTextTest : public BridgeTest {
protected:
    void write(const std::u16string& valueName, const std::u16string& text) {
        lib->RegSetValue(env(), nullptr, str(utf16(TestKey::rootName)), str(utf16(key.path())),
                         str(valueName), str(text), str(u""));
        EXPECT_NOTHING_THROWN(jvm);
    }
    // The text read back; "<null>" when the read threw.
    std::u16string read(const std::u16string& valueName) {
        jstring result = lib->RegGetValue(env(), nullptr, str(utf16(TestKey::rootName)),
                                          str(utf16(key.path())), str(valueName), str(u""));
        EXPECT_EQ(result == nullptr, jvm.exceptionPending());
        return result ? jvm.text(result) : u"<null>";
    }
    // The bytes the registry holds for the value, where this program sees the library's
    // registry (under Wine; on Linux the library has an in-memory registry of its own).
    void expectStored(const char* valueName, const std::string& bytes) {
#ifdef _WIN32
        const RawValue raw = readRawValue(TestKey::root(), key.path(), valueName);
        ASSERT_EQ(raw.result, ERROR_SUCCESS);
        EXPECT_EQ(raw.type, static_cast<DWORD>(REG_EXPAND_SZ));
        EXPECT_EQ(std::string(raw.bytes.begin(), raw.bytes.end()), bytes + '\0');
#else
        (void)valueName;
        (void)bytes;
#endif
    }

    TestKey key;
    const CodePageText& own = codePageText();
};

std::u16string repeated(const std::u16string& text, size_t times) {
    std::u16string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(CodePageTextTest, TheCodePagesOwnTextRoundTripsExactly) {
    SCOPED_TRACE(own.language);
    ASSERT_EQ(toAnsi(own.text), own.bytes) << "the code page is not the one the text is for";
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"own text", own.text},
        {"between ASCII", u"<" + own.text + u">\\%PATH%"},
        {"each character alone", charactersOf(own.text).back()},
        {"100 times", repeated(own.text, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(u"Own", c.text);
        expectStored("Own", toAnsi(c.text));
        EXPECT_TRUE(read(u"Own") == c.text) << unitsOf(read(u"Own").substr(0, 16));
        EXPECT_NOTHING_THROWN(jvm);
    }
}

// A value holds at most 4096 bytes with its terminator, however many characters that is: the
// longest text of each width of the code page's characters reads back, one more character is
// refused.
TEST_F(CodePageTextTest, TheValueLimitCountsBytesNotCharacters) {
    SCOPED_TRACE(own.language);
    std::vector<size_t> widths;
    for (const std::u16string& character : charactersOf(own.text)) {
        const size_t width = toAnsi(character).size();
        bool seen = false;
        for (size_t w : widths) seen = seen || w == width;
        if (seen) continue;
        widths.push_back(width);
        SCOPED_TRACE(std::to_string(width) + " bytes a character, " + unitsOf(character));
        const size_t count = 4095 / width;
        const std::u16string longest =
            repeated(character, count) + std::u16string(4095 - count * width, u'x');
        ASSERT_EQ(toAnsi(longest).size(), 4095u);
        write(u"Longest", longest);
        EXPECT_TRUE(read(u"Longest") == longest);
        EXPECT_NOTHING_THROWN(jvm);

        FakeJvm fresh;
        const std::u16string tooLong = longest + character;
        lib->RegSetValue(fresh.env(), nullptr, fresh.string(utf16(TestKey::rootName)),
                         fresh.string(utf16(key.path())), fresh.string(u"TooLong"),
                         fresh.string(tooLong), fresh.string(u""));
        EXPECT_FALSE(fresh.exceptionPending());
        expectStored("TooLong", toAnsi(tooLong));
        EXPECT_EQ(lib->RegGetValue(fresh.env(), nullptr, fresh.string(utf16(TestKey::rootName)),
                                   fresh.string(utf16(key.path())), fresh.string(u"TooLong"),
                                   fresh.string(u"")),
                  nullptr);
        EXPECT_THROWN(fresh, zudlException, u"Indeterminate_OS_Error");
        EXPECT_JVM_LEFT_CLEAN(fresh);
    }
    size_t widest = 0;
    for (size_t w : widths) widest = w > widest ? w : widest;
    EXPECT_GE(widest, isSingleByte(own.codePage) ? 1u : 2u);
}

// Bytes of any kind stored by another program read back as the code page converts them, up to
// the buffer's end and no further: a value of 4096 bytes has no terminator of its own.
TEST_F(CodePageTextTest, BytesNotValidInTheCodePageAreConvertedWithinTheBuffer) {
    SCOPED_TRACE(own.language);
    std::u16string firstOwn;
    for (const std::u16string& character : charactersOf(own.text))
        if (firstOwn.empty() && character[0] >= 0x80) firstOwn = character;
    const char lead = toAnsi(firstOwn)[0];
    std::string everyHighByte;
    for (unsigned byte = 0x80; byte < 0x100; ++byte) everyHighByte += static_cast<char>(byte);
    std::string fullOfHighBytes;
    while (fullOfHighBytes.size() < 4096) fullOfHighBytes += everyHighByte;
    fullOfHighBytes.resize(4096);
    // A string value without its terminator counts one byte more, as Windows and Wine count it,
    // so 4096 bytes of it are too many; as binary data they fill the buffer.
    const struct {
        const char* name;
        DWORD type;
        std::string bytes;
        const char16_t* message;  // of the exception, when the read throws
        // Wine keeps string values in UTF-16, so a trailing lead byte may shrink or grow on the
        // way (lost, or U+FFFD in three bytes under UTF-8): the text, or refused as too large.
        bool eitherWay = false;
    } cases[] = {
        {"4096th byte a lead byte", REG_BINARY, std::string(4095, 'x') + lead, nullptr},
        {"4096th byte a lead byte, no terminator", REG_SZ, std::string(4095, 'x') + lead,
         u"Indeterminate_OS_Error", true},
        {"4095th byte a lead byte", REG_SZ, std::string(4094, 'x') + lead + '\0',
         u"Indeterminate_OS_Error", true},
        {"lead byte before ASCII and a backslash", REG_SZ,
         std::string(1, lead) + "A" + lead + "\\" + lead + '\0', nullptr},
        {"every byte above 127", REG_SZ, everyHighByte + '\0', nullptr},
        {"4096 bytes above 127", REG_BINARY, fullOfHighBytes, nullptr},
        {"broken-off, overlong and surrogate UTF-8", REG_SZ,
         std::string("\xE4\xB8|\xF0\x9F\x98|\xC0\x80|\xED\xA0\x80", 13) + '\0', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(lib->faultWriteValue(TestKey::root(), key.path().c_str(), "Bytes", c.type,
                                       reinterpret_cast<const BYTE*>(c.bytes.data()),
                                       static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS);
        // The bytes the library's registry gives back: Wine keeps string values in UTF-16, and
        // the Linux stand-in as they convert, so what is not valid in the code page may come
        // back otherwise than it went in.
        std::string given = c.bytes;
        std::vector<BYTE> held(8192);
        DWORD heldSize = static_cast<DWORD>(held.size());
        if (lib->faultReadValue(TestKey::root(), key.path().c_str(), "Bytes", held.data(),
                                &heldSize) == ERROR_SUCCESS)
            given.assign(held.begin(), held.begin() + heldSize);
        const std::u16string expected = fromAnsi(given);
        FakeJvm fresh;
        jstring result = lib->RegGetValue(fresh.env(), nullptr,
                                          fresh.string(utf16(TestKey::rootName)),
                                          fresh.string(utf16(key.path())), fresh.string(u"Bytes"),
                                          fresh.string(u""));
        const std::u16string message = fresh.pendingException().message;
        EXPECT_JVM_LEFT_CLEAN(fresh);
        if (c.eitherWay && result) {
            const std::u16string text = fresh.text(result);
            const size_t xs = c.bytes.find_first_not_of('x');
            EXPECT_LE(text.size(), 4096u);
            EXPECT_TRUE(text.substr(0, xs) == std::u16string(xs, u'x'));
            continue;
        }
        if (c.message) {
            EXPECT_EQ(result, nullptr);
            EXPECT_TRUE(message == c.message) << std::string(message.begin(), message.end());
            continue;
        }
        ASSERT_NE(result, nullptr) << std::string(message.begin(), message.end());
        const std::u16string text = fresh.text(result);
        EXPECT_JVM_LEFT_CLEAN(fresh);
        EXPECT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text == expected) << unitsOf(text.substr(0, 16)) << " / "
                                      << unitsOf(expected.substr(0, 16));
    }
}

// The value text is converted at the size the conversion asks for, not at two bytes a UTF-16
// unit: under UTF-8 one unit takes up to three bytes, a surrogate pair four.
TEST_F(CodePageTextTest, TheValueTextIsSizedByTheConversion) {
    SCOPED_TRACE(own.language);
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"three bytes a unit in UTF-8", repeated(u"\u4e2d\ud55c\u20ac", 400)},
        {"four bytes a pair in UTF-8", repeated(u"\U0001F600", 600)},
        {"one to four bytes mixed", repeated(u"a\u00e9\u4e2d\U0001F600", 200)},
        {"the code page's own text", repeated(own.text, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = toAnsi(c.text);
        ASSERT_LT(bytes.size(), 4096u);
        lib->faultReset();
        write(u"Sized", c.text);
        EXPECT_EQ(osCalls(DUZ_WideCharToMultiByte), 2) << "the size asked, then converted";
        expectStored("Sized", bytes);
        const std::u16string expected = fromAnsi(bytes);
        EXPECT_TRUE(read(u"Sized") == expected);
        if (own.codePage == 65001) {
            EXPECT_TRUE(expected == c.text);
        }
    }
}

// A character the code page has no byte for becomes its best-fit character or the default
// character, as the code page's conversion does it; a lone surrogate too.
TEST_F(CodePageTextTest, CharactersTheCodePageLacksBecomeWhatItsConversionGives) {
    SCOPED_TRACE(own.language);
    std::vector<std::u16string> texts = charactersOf(own.foreign);
    for (const char16_t* odd : {u"\xD800", u"\xDC00", u"a\xDBFF" "b", u"\xDE00\xD83D"})
        texts.push_back(odd);
    for (const std::u16string& character : texts) {
        SCOPED_TRACE(unitsOf(character));
        const std::u16string text = u"<" + character + u">";
        write(u"Lacking", text);
        expectStored("Lacking", toAnsi(text));
        const std::u16string expected = fromAnsi(toAnsi(text));
        const std::u16string back = read(u"Lacking");
        EXPECT_TRUE(back == expected) << unitsOf(back) << " / " << unitsOf(expected);
        EXPECT_NOTHING_THROWN(jvm);
    }
}

#ifdef _WIN32
// Paths of the code page's own characters, in folders made through Win32 below the temporary
// folder. getPermissions takes the path in code-page form, so the folder's own name finds it;
// changeDir takes it in byte form, so the folder it reaches is the one the code page reads the
// modified UTF-8 bytes as.
class CodePagePathsTest : public CodePageTextTest {
protected:
    void SetUp() override {
        CodePageTextTest::SetUp();
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        scratch_ = std::wstring(temp) + L"duz-code-page-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(scratch_.c_str(), nullptr));
        wchar_t current[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, current);
        saved_ = current;
    }
    void TearDown() override {
        SetCurrentDirectoryW(saved_.c_str());
        for (const std::wstring& path : made_) {
            if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
        }
        RemoveDirectoryW(scratch_.c_str());
        CodePageTextTest::TearDown();
    }
    static std::wstring wide(const std::u16string& text) {
        return std::wstring(text.begin(), text.end());
    }
    static std::u16string java(const std::wstring& text) {
        return std::u16string(text.begin(), text.end());
    }
    std::wstring makeFolder(const std::wstring& name) {
        const std::wstring path = scratch_ + L"\\" + name;
        EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << GetLastError();
        made_.insert(made_.begin(), path);
        return path;
    }
    std::wstring makeFile(const std::wstring& name) {
        const std::wstring path = scratch_ + L"\\" + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
        CloseHandle(file);
        made_.insert(made_.begin(), path);
        return path;
    }

    std::wstring scratch_;
    std::wstring saved_;
    std::vector<std::wstring> made_;
};

TEST_F(CodePagePathsTest, GetPermissionsFindsPathsOfTheCodePagesOwnCharacters) {
    SCOPED_TRACE(own.language);
    const std::wstring folder = makeFolder(wide(own.name));
    const std::wstring file = makeFile(wide(own.name) + L".txt");
    const std::wstring inside = makeFile(wide(own.name) + L"\\" + wide(own.name));
    EXPECT_EQ(lib->getPermissions(env(), nullptr, str(java(folder))), 16895);
    EXPECT_EQ(lib->getPermissions(env(), nullptr, str(java(file))), 33206);
    EXPECT_EQ(lib->getPermissions(env(), nullptr, str(java(inside))), 33206);
    EXPECT_NOTHING_THROWN(jvm);
}

// A name with a character the code page lacks is found only where the conversion keeps it.
TEST_F(CodePagePathsTest, GetPermissionsOfACharacterTheCodePageLacksFindsWhatItsConversionNames) {
    SCOPED_TRACE(own.language);
    for (const std::u16string& character : charactersOf(own.foreign)) {
        SCOPED_TRACE(unitsOf(character));
        const std::u16string name = u"lacks-" + character;
        const std::wstring folder = makeFolder(wide(name));
        const bool kept = fromAnsi(toAnsi(java(folder))) == java(folder);
        testing::internal::CaptureStderr();
        const jint mode = lib->getPermissions(env(), nullptr, str(java(folder)));
        const std::string line = testing::internal::GetCapturedStderr();
        // Where the conversion changes the name, Wine's file lookup may still find the folder.
        if (kept || mode != 16895) {
            EXPECT_EQ(mode, kept ? 16895 : -1);
            EXPECT_EQ(line.empty(), kept) << line;
        }
    }
}

TEST_F(CodePagePathsTest, ChangeDirReachesTheFolderTheCodePageReadsItsBytesAs) {
    SCOPED_TRACE(own.language);
    const std::u16string reached = fromAnsi(modifiedUtf8(own.name));
    bool nameable = !reached.empty();
    for (const char16_t unit : reached)
        if (unit < 0x20 || std::u16string(u"\\/:*?\"<>|").find(unit) != std::u16string::npos)
            nameable = false;
    SCOPED_TRACE("reads as " + unitsOf(reached));
    const std::u16string path = java(scratch_) + u"\\" + own.name;
    if (nameable) makeFolder(wide(reached));
    lib->changeDir(env(), nullptr, str(path));
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // Bytes that the code page does not turn into characters one to one may be read otherwise
    // by the directory call than by the conversion: then either outcome, nothing half done.
    const bool oneToOne = toAnsi(reached) == modifiedUtf8(own.name);
    if (!oneToOne && jvm.exceptionPending()) nameable = false;
    if (nameable) {
        EXPECT_NOTHING_THROWN(jvm);
        EXPECT_TRUE(java(current) == java(scratch_) + u"\\" + reached) << unitsOf(java(current));
    } else {
        EXPECT_THROWN(jvm, zudlException, u"");
        EXPECT_EQ(std::wstring(current), saved_);
    }
    if (own.codePage == 65001) {
        EXPECT_TRUE(reached == own.name);
    }
}
#endif

}  // namespace
