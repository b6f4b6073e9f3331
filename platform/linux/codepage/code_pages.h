// The ANSI code pages that the stand-ins know, in one table: each one's number, the locales in
// which Wine chooses it, and how it converts (measured under Wine for all but UTF-8, which is
// computed). Everything that chooses a code page or converts in one reads this table; adding
// a code page is adding its row here (docs/architecture.md).
#pragma once

#include <cstddef>
#include <span>

#include "linux/codepage/code_page_data.h"
#include "target.h"

namespace duz::codepage {

struct CodePage {
    UINT number;
    // The locales that give this code page, separated by spaces: a language ("ja"), a language
    // and territory ("zh_TW"), either with a modifier ("sr_RS@latin"). The most specific one
    // that matches a locale decides.
    const char* locales;
    // How it converts; none for UTF-8. The lead bytes as ranges ending in {0, 0}; the unit of
    // the pairs that no run names; the runs of codes; the units whose bytes are not the first
    // code's.
    const unsigned char (*leadBytes)[2];
    char16_t pairDefault;
    std::span<const CodeRun> toWide;
    std::span<const UnitCode> fromWide;
};

// Every code page the stand-ins know.
std::span<const CodePage> codePages();

// The code page of that number, or null.
const CodePage* findCodePage(UINT number);

}  // namespace duz::codepage
