// The Linux stand-in's comparison of registry names and the key that a name folds to: the keys
// compare under memcmp (then length) as the names compare, for any bytes in any code page, so
// that names can be kept folded and looked up by their keys.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "linux/registry/name_fold.h"

namespace {

int sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

int compareKeys(const std::string& a, const std::string& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    if (const int c = std::memcmp(a.data(), b.data(), common)) return sign(c);
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TEST(NameFold, FoldedKeysOrderAsNamesCompare) {
    // ASCII letters in both cases, signs on both sides of them, and bytes above 0x7F: lead and
    // trail bytes in a double-byte code page, letters of 1252, parts of UTF-8 sequences.
    const char alphabet[] = "aAzZ_~09 \xc3\xa9\xc9\xe0\xc0\x81\x40\x5c\x82\xa0\xe3\x81\x82\xff";
    std::mt19937 random(12);
    // Beginnings alike in all but case and longer than eight bytes, so that names also differ,
    // or not, past a run of ASCII compared a word at a time.
    const char* const beginnings[] = {"", "", "Software-Key", "sOFTWARE-kEY", "SOFTWARE-KE@"};
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i) {
        std::string name = beginnings[random() % 5];
        const size_t length = random() % 12;
        for (size_t k = 0; k < length; ++k) name += alphabet[random() % (sizeof alphabet - 1)];
        names.push_back(name);
    }
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < names.size(); j += 7) {
            const std::string& a = names[i];
            const std::string& b = names[j];
            const int byNames = sign(duz::stand_in::compareNames(a, b));
            ASSERT_EQ(byNames, -sign(duz::stand_in::compareNames(b, a)));
            ASSERT_EQ(compareKeys(duz::stand_in::foldedName(a), duz::stand_in::foldedName(b)),
                      byNames)
                << testing::PrintToString(a) << " and " << testing::PrintToString(b);
        }
}

TEST(NameFold, AsciiNamesFoldAndOrderAsWineDoes) {
    // Under any code page a name and its ASCII recasing are one name.
    EXPECT_EQ(duz::stand_in::compareNames("Software\\x", "SOFTWARE\\X"), 0);
    EXPECT_LT(duz::stand_in::compareNames("_", "a"), 0);  // small letters after "_"
    EXPECT_LT(duz::stand_in::compareNames("ab", "abc"), 0);
    EXPECT_EQ(duz::stand_in::foldedName("Ab"), std::string("\0a\0b", 4));
}

}  // namespace
#endif
