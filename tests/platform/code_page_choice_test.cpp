// How the Linux stand-in chooses its ANSI code page: DUZ64IZU221_CODEPAGE when it names one it
// has, else the first non-empty one of LC_ALL, LC_CTYPE and LANG, as Wine chooses. Windows
// takes its code page from the system, so there is nothing to choose there.
#ifndef _WIN32
#include <gtest/gtest.h>

#include "linux/codepage/active_code_page.h"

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
        {nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", 949},
        {nullptr, "", "ja_JP.UTF-8", "zh_CN.UTF-8", 932},
        {nullptr, "", "", "zh_CN.UTF-8", 936},
        {nullptr, "C", "ja_JP.UTF-8", nullptr, 1252},
        {"65001", nullptr, nullptr, "ja_JP.UTF-8", 65001},
        {"932", "C.UTF-8", nullptr, nullptr, 932},
        {"1252", nullptr, nullptr, "ko_KR.UTF-8", 1252},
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

}  // namespace
#endif
