// Key and value names compared and ordered as Wine compares them, in whatever ANSI code page
// the test runs: converted to UTF-16, each letter folded to its small letter (beyond ASCII too),
// a shorter name before every longer one that it begins. The names are made of characters the
// code page has, so the same cases run in every code page, on both targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "code_page.h"
#include "registry_conformance.h"

namespace {

// The bytes of the characters in the ANSI code page, or "" when it lacks one of them.
std::string ansi(std::u16string text) {
    const auto* units = reinterpret_cast<LPCWCH>(text.data());
    const int length = static_cast<int>(text.size());
    char bytes[64];
    BOOL usedDefault = FALSE;
    const int n = os::WideCharToMultiByte(CP_ACP, 0, units, length, bytes, sizeof bytes, nullptr,
                                          &usedDefault);
    if (n <= 0 || usedDefault) return "";
    // Only characters that read back as themselves; best fits do not.
    WCHAR back[64];
    const int m = os::MultiByteToWideChar(CP_ACP, 0, bytes, n, back, 64);
    if (m != length || std::u16string(reinterpret_cast<const char16_t*>(back), m) != text)
        return "";
    return std::string(bytes, static_cast<size_t>(n));
}

std::string shown(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

std::vector<std::string> subkeys(HKEY key) {
    std::vector<std::string> names;
    char name[300];
    for (DWORD i = 0; os::RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        names.push_back(name);
    return names;
}

std::vector<std::string> valueNames(HKEY key) {
    std::vector<std::string> names;
    char name[300];
    DWORD size = sizeof name;
    for (DWORD i = 0; os::RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr,
                                        nullptr) == ERROR_SUCCESS;
         ++i, size = sizeof name)
        names.emplace_back(name, size);
    return names;
}

// Two spellings of a name and whether they name the same key.
struct Spelling {
    std::u16string first, second;
    bool same;
};

const Spelling kSpellings[] = {
    {u"caf\u00e9", u"CAF\u00c9", true},          // Latin-1
    {u"\u00e0\u00fe", u"\u00c0\u00de", true},    // à þ
    {u"\u0101b", u"\u0100B", true},              // Latin Extended-A
    {u"\u03c3\u03c9", u"\u03a3\u03a9", true},    // Greek
    {u"\u0436\u0451", u"\u0416\u0401", true},    // Cyrillic
    {u"\uff41\uff5a", u"\uff21\uff3a", true},    // fullwidth letters
    {u"\u2170", u"\u2160", true},                // Roman numerals
    {u"\u24d0", u"\u24b6", true},                // circled letters
    {u"i", u"\u0130", false},                    // dotted capital I folds to nothing
    {u"k", u"\u212a", false},                    // nor does the Kelvin sign
    {u"\u03c2", u"\u03c3", false},               // final and other small sigma
    {u"\u00df", u"\u1e9e", false},               // sharp s and its capital
    {u"\u00e9", u"e", false},                    // an accent is no case
    // Scripts without case: the ASCII letter beside them still folds.
    {u"a\u05d0", u"A\u05d0", true},              // Hebrew
    {u"b\u0627", u"B\u0627", true},              // Arabic
    {u"c\u0e01", u"C\u0e01", true},              // Thai
};

class RegistryNames : public OpenedKeyTest {};

TEST_F(RegistryNames, KeyNamesFoldLettersBeyondAscii) {
    int checked = 0;
    for (const Spelling& spelling : kSpellings) {
        const std::string first = ansi(spelling.first), second = ansi(spelling.second);
        if (first.empty() || second.empty()) continue;
        SCOPED_TRACE(shown(first) + " and " + shown(second));
        ++checked;
        OpenedKey created, other;
        ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below(first), &created), ERROR_SUCCESS);
        EXPECT_EQ(openKey(TestKey::root(), key.below(second), &other),
                  spelling.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        // Only the first spelling is kept, as it was created.
        const std::vector<std::string> names = subkeys(opened.handle);
        EXPECT_EQ(std::count(names.begin(), names.end(), first), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), second), 0);
        created.close();
        other.close();
        EXPECT_EQ(os::RegDeleteKeyA(opened.handle, second.c_str()),
                  spelling.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        os::RegDeleteKeyA(opened.handle, first.c_str());
        EXPECT_TRUE(subkeys(opened.handle).empty());
    }
    EXPECT_GT(checked, 0);
}

TEST_F(RegistryNames, ValueNamesFoldLettersBeyondAscii) {
    for (const Spelling& spelling : kSpellings) {
        const std::string first = ansi(spelling.first), second = ansi(spelling.second);
        if (first.empty() || second.empty()) continue;
        SCOPED_TRACE(shown(first) + " and " + shown(second));
        const DWORD one = 1, two = 2;
        ASSERT_EQ(os::RegSetValueExA(opened.handle, first.c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&one), 4),
                  ERROR_SUCCESS);
        ASSERT_EQ(os::RegSetValueExA(opened.handle, second.c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&two), 4),
                  ERROR_SUCCESS);
        DWORD read = 0, size = 4;
        ASSERT_EQ(os::RegQueryValueExA(opened.handle, first.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, spelling.same ? 2u : 1u);
        // A value written again keeps the name it was made with.
        const std::vector<std::string> names = valueNames(opened.handle);
        EXPECT_EQ(names.size(), spelling.same ? 1u : 2u);
        EXPECT_EQ(std::count(names.begin(), names.end(), first), 1);
        os::RegDeleteValueA(opened.handle, first.c_str());
        os::RegDeleteValueA(opened.handle, second.c_str());
    }
}

// Characters in the order of their folded UTF-16 units; each case writes them in other cases.
TEST_F(RegistryNames, EnumerationFollowsFoldedUnits) {
    const std::u16string ordered[] = {u"_",      u"B",      u"z",      u"\u00c9", u"\u00fe",
                                      u"\u0100", u"\u03a9", u"\u0416", u"\u05d0", u"\u0627",
                                      u"\u0e01", u"\u2160", u"\u24b6", u"\u3042", u"\uff21"};
    std::vector<std::string> expected;
    for (const std::u16string& c : ordered)
        if (!ansi(c).empty()) expected.push_back(ansi(c));
    ASSERT_GE(expected.size(), 4u);
    // Created in reverse, so the order comes from the names alone.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        OpenedKey created;
        ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below(*it), &created), ERROR_SUCCESS);
        ASSERT_EQ(os::RegSetValueExA(opened.handle, it->c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(""), 1),
                  ERROR_SUCCESS);
    }
    EXPECT_EQ(subkeys(opened.handle), expected);
    EXPECT_EQ(valueNames(opened.handle), expected);
}

// A name of the code page's own characters, enumerated into buffers of every size up to and
// beyond its length: RegEnumKeyA writes it whole with its terminator or leaves the buffer as
// it was; RegEnumValueA writes it whole, or cuts it after the last whole character that fits
// before the terminator, which ends the buffer, leaving the bytes between as they were.
TEST_F(RegistryNames, EnumeratedNamesOfTheCodePageFitOnlyWhole) {
    const std::string name = toAnsi(codePageText().name);
    ASSERT_FALSE(name.empty());
    // The name's first whole characters within the bytes.
    const auto cut = [&](size_t bytes) {
        std::string whole;
        for (const std::u16string& character : charactersOf(codePageText().name)) {
            const std::string next = whole + toAnsi(character);
            if (next.size() > bytes) break;
            whole = next;
        }
        return whole;
    };
    OpenedKey created;
    ASSERT_EQ(createAndOpenKey(TestKey::root(), key.below(name), &created), ERROR_SUCCESS);
    ASSERT_EQ(os::RegSetValueExA(opened.handle, name.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>("\1\2\3\4"), 4),
              ERROR_SUCCESS);
    char buffer[64];
    ASSERT_LT(name.size() + 2, sizeof buffer);
    const auto untouchedFrom = [&](size_t start) {
        for (size_t i = start; i < sizeof buffer; ++i)
            if (buffer[i] != GUARD_CHAR) return false;
        return true;
    };
    for (DWORD size = 0; size <= name.size() + 2; ++size) {
        SCOPED_TRACE("a buffer of " + std::to_string(size) + " bytes");
        const bool fits = size > name.size();
        std::memset(buffer, GUARD_CHAR, sizeof buffer);
        EXPECT_EQ(os::RegEnumKeyA(opened.handle, 0, buffer, size),
                  fits ? ERROR_SUCCESS : ERROR_MORE_DATA);
        if (fits) {
            EXPECT_EQ(shown(buffer), shown(name));
            EXPECT_TRUE(untouchedFrom(name.size() + 1));
        } else {
            EXPECT_TRUE(untouchedFrom(0));
        }

        std::memset(buffer, GUARD_CHAR, sizeof buffer);
        DWORD nameSize = size;
        EXPECT_EQ(os::RegEnumValueA(opened.handle, 0, buffer, &nameSize, nullptr, nullptr,
                                    nullptr, nullptr),
                  fits ? ERROR_SUCCESS : ERROR_MORE_DATA);
        EXPECT_EQ(nameSize, fits ? name.size() : size);
        if (fits) {
            EXPECT_EQ(shown(buffer), shown(name));
            EXPECT_TRUE(untouchedFrom(name.size() + 1));
        } else if (size > 0) {
            std::string expected = cut(size - 1);
            expected.resize(size - 1, GUARD_CHAR);
            EXPECT_EQ(shown(std::string(buffer, size)), shown(expected + '\0'));
            EXPECT_TRUE(untouchedFrom(size));
        } else {
            EXPECT_TRUE(untouchedFrom(0));
        }
    }
}

}  // namespace
