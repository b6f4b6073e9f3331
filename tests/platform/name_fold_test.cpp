// The Linux stand-in's comparison of registry names: UTF-16 units, each letter folded to its
// small letter, a shorter name before every longer one that it begins; the same in every code
// page, since names are held in UTF-16.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "linux/codepage/unicode_tables.h"
#include "linux/registry/name_fold.h"

namespace {

using duz::stand_in::compareNames;

int sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

TEST(NameFold, ComparisonIsAnOrder) {
    // Letters in both cases, ASCII and beyond, signs on both sides of them, surrogates.
    const std::u16string alphabet = u"aAzZ_~09 \u00e9\u00c9\u0130i\u03a3\u03c3\u212a\u0138\U0001F600";
    std::mt19937 random(12);
    std::vector<std::u16string> names;
    for (int i = 0; i < 300; ++i) {
        std::u16string name;
        const size_t length = random() % 6;
        for (size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    for (const auto& a : names)
        for (const auto& b : names) {
            ASSERT_EQ(sign(compareNames(a, b)), -sign(compareNames(b, a)));
            if (compareNames(a, b) > 0) continue;
            for (size_t k = 0; k < names.size(); k += 13) {
                if (compareNames(b, names[k]) <= 0) {
                    ASSERT_LE(compareNames(a, names[k]), 0);
                }
            }
        }
}

// The order of the names folded unit by unit, which the comparison's runs of ASCII taken four
// units at a time must keep.
int foldedOrder(const std::u16string& a, const std::u16string& b) {
    std::u16string x = a, y = b;
    for (char16_t& unit : x) unit = duz::codepage::LOWER_CASE[unit];
    for (char16_t& unit : y) unit = duz::codepage::LOWER_CASE[unit];
    return x.compare(y);
}

TEST(NameFold, ComparisonFollowsFoldedUnits) {
    // Beginnings alike in all but case and longer than four units, so that names also differ,
    // or not, past a run of ASCII compared four units at a time.
    const std::u16string beginnings[] = {u"", u"Software-Key", u"sOFTWARE-kEY", u"SOFTWARE-KE@",
                                         u"SOFTWARE-KE[", u"software-ke\u00e9"};
    const std::u16string alphabet = u"aAzZ@[`{_~09 \u00e9\u00c9\u0130";
    std::mt19937 random(7);
    std::vector<std::u16string> names;
    for (int i = 0; i < 400; ++i) {
        std::u16string name = beginnings[random() % 6];
        const size_t length = random() % 10;
        for (size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    for (const auto& a : names)
        for (const auto& b : names) ASSERT_EQ(sign(compareNames(a, b)), sign(foldedOrder(a, b)));
}

TEST(NameFold, NamesFoldAndOrderAsWineDoes) {
    struct Case {
        const char* what;
        std::u16string a, b;
        int order;
    } cases[] = {
        {"ASCII recased", u"Software\\x", u"SOFTWARE\\X", 0},
        {"small letters after '_'", u"_", u"a", -1},
        {"a shorter name first", u"ab", u"abc", -1},
        {"letters beyond ASCII fold", u"caf\u00e9", u"CAF\u00c9", 0},
        {"Greek folds", u"\u03a3", u"\u03c3", 0},
        {"the dotted capital I stays", u"\u0130", u"i", 1},
        {"the Kelvin sign stays", u"\u212a", u"k", 1},
        {"a zero unit is a character", u"name", std::u16string(u"name\0", 5), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign(compareNames(c.a, c.b)), c.order);
    }
}

}  // namespace
#endif
