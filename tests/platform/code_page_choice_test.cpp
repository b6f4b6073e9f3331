// How the Linux stand-in chooses its ANSI code page: DUZ64IZU221_CODEPAGE when it names one it
// has, else the first non-empty one of LC_ALL, LC_CTYPE and LANG, as Wine chooses. Windows
// takes its code page from the system, so there is nothing to choose there.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "linux/codepage/active_code_page.h"
#include "linux/codepage/code_pages.h"

namespace {

struct Choice {
    const char* requested;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    UINT page;
};

TEST(CodePageChoice, FollowsTheLocaleAsWineDoes) {
    const Choice choices[] = {
        {nullptr, nullptr, nullptr, nullptr, 1252},
        {nullptr, nullptr, nullptr, "C.UTF-8", 1252},
        {nullptr, nullptr, nullptr, "POSIX", 1252},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 1252},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 932},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", 932},
        {nullptr, nullptr, nullptr, "ja", 932},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", 936},
        {nullptr, nullptr, nullptr, "zh_SG.UTF-8", 936},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", 949},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", 950},
        {nullptr, nullptr, nullptr, "zh_HK.UTF-8", 950},
        {nullptr, nullptr, nullptr, "zh_TW@radical", 950},
        {nullptr, nullptr, nullptr, "jam_JM.UTF-8", 1252},
        {nullptr, nullptr, nullptr, "pl_PL.ISO-8859-2", 1250},
        {nullptr, nullptr, nullptr, "sr_RS@latin", 1250},
        {nullptr, nullptr, nullptr, "sr_RS", 1252},
        {nullptr, nullptr, nullptr, "be_BY.UTF-8", 1251},
        {nullptr, nullptr, nullptr, "be_BY@latin", 1252},
        {nullptr, nullptr, nullptr, "ar_EG.UTF-8", 1256},
        {nullptr, nullptr, nullptr, "ar_IN", 1252},
        {nullptr, nullptr, nullptr, "el_CY.UTF-8", 1252},
        {nullptr, nullptr, nullptr, "hi_IN", 65001},
        {nullptr, nullptr, nullptr, "th", 874},
        {nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", 949},
        {nullptr, "", "ja_JP.UTF-8", "zh_CN.UTF-8", 932},
        {nullptr, "", "", "zh_CN.UTF-8", 936},
        {nullptr, "C", "ja_JP.UTF-8", nullptr, 1252},
        {"65001", nullptr, nullptr, "ja_JP.UTF-8", 65001},
        {"932", "C.UTF-8", nullptr, nullptr, 932},
        {"1252", nullptr, nullptr, "ko_KR.UTF-8", 1252},
        {"1258", nullptr, nullptr, "ko_KR.UTF-8", 1258},
        {"874", nullptr, nullptr, nullptr, 874},
        {"1259", nullptr, nullptr, "ko_KR.UTF-8", 949},
        {"", nullptr, nullptr, "ko_KR.UTF-8", 949},
        {"437", nullptr, nullptr, "ko_KR.UTF-8", 949},
        {"65001x", nullptr, nullptr, "ko_KR.UTF-8", 949},
        {"4295033833", nullptr, nullptr, nullptr, 1252},  // 65001 plus 2^32
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::string(c.requested ? c.requested : "-") + " " +
                     (c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(duz::codepage::chooseCodePage(c.requested, c.lcAll, c.lcCtype, c.lang), c.page);
    }
}

// The lines of a listing that the build and the scripts also read, but its blank lines and
// its comments; none, with a failure, when it cannot be read.
std::vector<std::string> listedLines(const char* path) {
    std::ifstream listing(path);
    if (!listing) ADD_FAILURE() << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Every locale of the measurement: LANG alone gives the code page Wine chose in it.
TEST(CodePageChoice, GivesWinesChoiceInEveryMeasuredLocale) {
    int locales = 0;
    for (const std::string& line : listedLines(DUZ_MEASURED_LOCALES)) {
        std::istringstream fields(line);
        std::string locale;
        UINT page = 0;
        ASSERT_TRUE(fields >> locale >> page) << line;
        EXPECT_EQ(duz::codepage::chooseCodePage(nullptr, nullptr, nullptr, locale.c_str()), page)
            << locale;
        ++locales;
    }
    EXPECT_GT(locales, 300);
}

// The list of code pages that the build and the scripts read names the stand-ins' own, each
// with a locale that gives it (65001 comes from a manifest).
TEST(CodePageChoice, TheListOfCodePagesIsTheStandInsTable) {
    size_t listed = 0;
    for (const std::string& line : listedLines(DUZ_CODE_PAGE_LIST)) {
        std::istringstream fields(line);
        UINT page = 0;
        std::string locale, suite;
        ASSERT_TRUE(fields >> page >> locale >> suite) << line;
        EXPECT_TRUE(suite == "whole" || suite == "text") << line;
        EXPECT_NE(duz::codepage::findCodePage(page), nullptr) << page;
        if (page != CP_UTF8) {
            EXPECT_EQ(duz::codepage::chooseCodePage(nullptr, nullptr, nullptr, locale.c_str()),
                      page);
        }
        ++listed;
    }
    EXPECT_EQ(listed, duz::codepage::codePages().size());
}

}  // namespace
#endif
