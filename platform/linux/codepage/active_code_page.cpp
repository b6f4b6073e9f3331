/*
 * Settles the process's ANSI code page from environment text. activeCodePage reads the variables
 * on its first call and keeps the answer in a static, so later changes to the environment have no
 * effect. The decision itself is in chooseCodePage, which works from its arguments alone: a usable
 * requested number wins, then the first non-empty locale, then 1252.
 */
#include "linux/codepage/active_code_page.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace duz::codepage {

namespace {

bool isSet(const char* text) { return text && *text; }

// The language and territory of a locale name such as "zh_TW.UTF-8" or "ja_JP@euro", as
// "zh_TW" or "ja"; the code page that Windows gives that locale.
UINT codePageOfLocale(const char* locale) {
    const size_t length = std::strcspn(locale, ".@");
    const auto is = [&](const char* name) {
        return std::strlen(name) == length && std::strncmp(locale, name, length) == 0;
    };
    // Matches the language alone or before a territory: "ja" fits "ja" and "ja_JP" but not "jav".
    const auto language = [&](const char* name) {
        const size_t n = std::strlen(name);
        return length >= n && std::strncmp(locale, name, n) == 0 &&
               (length == n || locale[n] == '_');
    };
    if (language("ja")) return 932;
    if (language("ko")) return 949;
    // Tested before plain "zh", which matches these too and would give 936.
    if (is("zh_TW") || is("zh_HK") || is("zh_MO")) return 950;
    if (language("zh")) return 936;
    return 1252;
}

}  // namespace

bool isSupported(UINT codePage) {
    switch (codePage) {
    case 1252: case 932: case 936: case 949: case 950: case CP_UTF8: return true;
    default: return false;
    }
}

UINT chooseCodePage(const char* requested, const char* lcAll, const char* lcCtype,
                    const char* lang) {
    if (isSet(requested)) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(requested, &end, 10);
        // The range is checked before the cast, which could otherwise cut a huge number down to a
        // supported one. A request such as "932x" falls through to the locales.
        if (*end == '\0' && number <= 0xFFFFu && isSupported(static_cast<UINT>(number)))
            return static_cast<UINT>(number);
    }
    // The first non-empty locale decides even when its language is not listed: LC_ALL "C" gives
    // 1252 whatever LANG says.
    for (const char* locale : {lcAll, lcCtype, lang})
        if (isSet(locale)) return codePageOfLocale(locale);
    return 1252;
}

UINT activeCodePage() {
    static const UINT chosen = chooseCodePage(std::getenv("DUZ64IZU221_CODEPAGE"),
                                              std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                              std::getenv("LANG"));
    return chosen;
}

}  // namespace duz::codepage
