#include "linux/codepage/active_code_page.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "linux/codepage/code_pages.h"

namespace duz::codepage {

namespace {

bool isSet(const char* text) { return text && *text; }

// Whether a locale name such as "sr_RS.UTF-8@latin" is named by a locale of the table ("sr",
// "sr_RS", "sr@latin" or "sr_RS@latin"), and how closely: 4 for language, territory and
// modifier alike, down to 1 for the language alone, 0 when it is not.
int closeness(const char* locale, std::string_view entry) {
    const std::string_view name(locale);
    const size_t languageEnd = std::min(name.find_first_of("_.@"), name.size());
    const size_t territoryEnd = std::min(name.find_first_of(".@"), name.size());
    const size_t at = name.find('@');
    const std::string_view language = name.substr(0, languageEnd);
    const std::string_view territory = name.substr(languageEnd, territoryEnd - languageEnd);
    const std::string_view modifier = at == std::string_view::npos ? "" : name.substr(at);
    const size_t entryAt = std::min(entry.find('@'), entry.size());
    const std::string_view entryModifier = entry.substr(entryAt);
    const std::string_view entryBase = entry.substr(0, entryAt);
    const size_t entryLanguageEnd = std::min(entryBase.find('_'), entryBase.size());
    if (entryBase.substr(0, entryLanguageEnd) != language) return 0;
    const std::string_view entryTerritory = entryBase.substr(entryLanguageEnd);
    if (!entryTerritory.empty() && entryTerritory != territory) return 0;
    if (!entryModifier.empty() && entryModifier != modifier) return 0;
    return 1 + (entryTerritory.empty() ? 0 : 2) + (entryModifier.empty() ? 0 : 1);
}

// The code page of the table's most closely matching locale, or 1252 when none matches.
UINT codePageOfLocale(const char* locale) {
    UINT chosen = 1252;
    int best = 0;
    for (const CodePage& page : codePages()) {
        const std::string_view locales(page.locales);
        for (size_t start = 0; start < locales.size();) {
            const size_t end = std::min(locales.find(' ', start), locales.size());
            const int close = closeness(locale, locales.substr(start, end - start));
            if (close > best) {
                best = close;
                chosen = page.number;
            }
            start = end + 1;
        }
    }
    return chosen;
}

}  // namespace

bool isSupported(UINT codePage) { return findCodePage(codePage) != nullptr; }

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

UINT systemCodePage() {
    if (activeCodePage() != CP_UTF8) return activeCodePage();
    static const UINT chosen = chooseCodePage(nullptr, std::getenv("LC_ALL"),
                                              std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return chosen;
}

}  // namespace duz::codepage
